// The window system the programs call: everything of platform/ that is not private.
#pragma once
#include "platform/types.h"
#include "platform/consts.h"
#include "platform/window.h"
#include "platform/msgbox.h"
#if __has_include("platform/kernel.h")
#include "platform/kernel.h"
#endif
#if __has_include("platform/menu.h")
#include "platform/menu.h"
#endif
#if __has_include("platform/dialog.h")
#include "platform/dialog.h"
#endif
#if __has_include("platform/mdi.h")
#include "platform/mdi.h"
#endif
#if __has_include("platform/clipboard.h")
#include "platform/clipboard.h"
#endif
