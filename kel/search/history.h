// The remembered texts of the dialogs' combo boxes: ten per list, the most recent first.
#pragma once
#include <memory>

#include "platform/win.h"

class HISTORYLIST {
 public:
  static constexpr int NENTRIES = 10;
  static constexpr int NENTRY = 128;  // bytes of one entry, its terminator included

  HISTORYLIST();  // every entry empty

  // Makes s the most recent entry; an entry equal to it moves to the front instead of staying
  // twice. A text longer than an entry holds is cut at a character boundary first.
  void SAVEARG(const char* s);
  // Entry i (0 the most recent); i is 0 to 9.
  char* GETARG(int i);
  // Appends the entries that are not empty to the list of a dialog's combo box.
  void FILLCOMBOBOX(HWND dialog, int control) const;

  // The 1280 bytes as the settings file stores them.
  char* BYTES() { return &text[0][0]; }

 private:
  char text[NENTRIES][NENTRY];
};
static_assert(sizeof(HISTORYLIST) == 1280, "the settings file holds each list byte for byte");

// The lists of the Open File, Run, Find and Replace dialogs; made at start-up.
extern std::unique_ptr<HISTORYLIST> OPENARGS, RUNARGS, SEARCHARGS, REPLACEARGS;

// Makes the four lists (empty) where they do not exist yet; 0 when memory runs out.
int MAKE_HISTORYLISTS();
