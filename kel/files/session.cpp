// Stand-in for the settings file and the session, to be replaced when they are written: the
// settings take their defaults, nothing is stored.
#include "kel/files/session.h"

#include "kel/core/init.h"
#include "kel/search/history.h"

void RESTOREDEFAULTS() {
  CONFIG = ConfigInfo{};
  CONFIG.keyfile = SZPREFIX + "DEFAULT.KEY";
  CONFIG.tagfile = SZPREFIX + "TAGS";
  for (auto* list : {&OPENARGS, &RUNARGS, &SEARCHARGS, &REPLACEARGS})
    if (*list) **list = HISTORYLIST{};
}

void SAVE_SESSION() {}

void RESTORE_ALL_FILES() {}
