// The choice of menus and accelerator table: menus 1 and 3 with table 5 leave the Alt+letters
// of the menu bar to the menus; menus 2 and 4 with table 6 make every key bindable.
#include "kel/commands/bind.h"

#include "kel/core/init.h"
#include "kel/resources/resources.h"

HACCEL HACCELUSE = 0, HACCEL1 = 0, HACCEL2 = 0;
HMENU HNOFILEMENU = 0, HEDITMENU = 0;
HMENU HNOFILEMENU1 = 0, HNOFILEMENU2 = 0, HEDITMENU1 = 0, HEDITMENU2 = 0;
HMENU HNOFILEMENUWINDOW = 0, HEDITMENUWINDOW = 0;

namespace {

// Each resource is loaded the first time it is needed, and kept.
HMENU MENU(HMENU& h, UINT id) {
  if (!h || !IsMenu(h)) h = LoadMenu(HINST, id);
  return h;
}

HACCEL TABLE(HACCEL& h, UINT id) {
  if (!h) h = LoadAccelerators(HINST, id);
  return h;
}

}  // namespace

void SETMENUACCEL() {
  bool first = CONFIG.menuaccel != 0;
  HNOFILEMENU = first ? MENU(HNOFILEMENU1, IDR_NOFILEMENU1) : MENU(HNOFILEMENU2, IDR_NOFILEMENU2);
  HEDITMENU = first ? MENU(HEDITMENU1, IDR_EDITMENU1) : MENU(HEDITMENU2, IDR_EDITMENU2);
  HACCELUSE = first ? TABLE(HACCEL1, IDR_ACCEL1) : TABLE(HACCEL2, IDR_ACCEL2);
  HNOFILEMENUWINDOW = GetSubMenu(HNOFILEMENU, 0);
  int n = GetMenuItemCount(HEDITMENU);
  HEDITMENUWINDOW = n == 8 ? GetSubMenu(HEDITMENU, 6) : n == 10 ? GetSubMenu(HEDITMENU, 7) : 0;
  SET_MENU_STRINGS();
  if (HWNDCLIENT && HWNDFRAME && IsWindow(HWNDCLIENT)) {
    bool docs = Window::nCount > 0;
    SendMessage(HWNDCLIENT, WM_MDISETMENU, 0,
                MAKELONG(docs ? HEDITMENU : HNOFILEMENU, docs ? HEDITMENUWINDOW : HNOFILEMENUWINDOW));
    DrawMenuBar(HWNDFRAME);
  }
}

void FORGET_MENUS() {
  HACCELUSE = HACCEL1 = HACCEL2 = 0;
  HNOFILEMENU = HEDITMENU = HNOFILEMENU1 = HNOFILEMENU2 = HEDITMENU1 = HEDITMENU2 = 0;
  HNOFILEMENUWINDOW = HEDITMENUWINDOW = 0;
}
