// The window system the programs call: everything of platform/ that is not private.
#pragma once
#include "platform/backend/backend.h"
#include "platform/types.h"
#include "platform/consts.h"
#include "platform/window.h"
#include "platform/clipboard.h"
#include "platform/kernel/kernel.h"
#include "platform/menu/menu.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/msgbox.h"
#include "platform/mdi/mdi.h"
#include "platform/help/help.h"
#include "platform/dde/dde.h"
