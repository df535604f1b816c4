// The program's resources as data: menus 1 to 4, accelerator tables 5 and 6, dialog templates.
// The window system finds them by number once they are registered.
#pragma once
#include "platform/win.h"

void REGISTER_MENUS();
void REGISTER_ACCELERATORS();
void REGISTER_DIALOGS();

// Menu and accelerator resource numbers.
constexpr UINT IDR_NOFILEMENU1 = 1, IDR_NOFILEMENU2 = 2, IDR_EDITMENU1 = 3, IDR_EDITMENU2 = 4,
               IDR_ACCEL1 = 5, IDR_ACCEL2 = 6;

// Dialog template numbers.
constexpr UINT IDD_OPENFILE = 9, IDD_INSERTFILE = 11, IDD_ABOUT = 30;
