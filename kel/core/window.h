// Switching between views.
#pragma once
#include "kel/kel.h"

// CURWP = w, and CURBP = its buffer when w is not null.
void SETCURRENTWINDOW(Window* w);
