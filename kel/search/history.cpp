// The dialogs' history lists.
#include "kel/search/history.h"

#include <cstring>
#include <new>

std::unique_ptr<HISTORYLIST> OPENARGS, RUNARGS, SEARCHARGS, REPLACEARGS;

namespace {

// The bytes of s an entry keeps: at most NENTRY - 1, never half a UTF-8 character.
size_t KEPT(const char* s) {
  size_t n = std::strlen(s);
  if (n < HISTORYLIST::NENTRY) return n;
  n = HISTORYLIST::NENTRY - 1;
  // Back over continuation bytes to the start of the character that did not fit.
  size_t start = n;
  while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  return start;
}

}  // namespace

HISTORYLIST::HISTORYLIST() { std::memset(text, 0, sizeof text); }

void HISTORYLIST::SAVEARG(const char* s) {
  // Compared as it would be stored, so that a long text used again does not come in twice.
  size_t n = KEPT(s);
  auto same = [&](int i) { return std::strncmp(text[i], s, n) == 0 && text[i][n] == 0; };
  if (same(0)) return;
  int k = NENTRIES - 1;
  for (int i = 1; i < NENTRIES; ++i) {
    if (same(i)) {
      k = i;
      break;
    }
  }
  for (int i = k; i > 0; --i) std::memcpy(text[i], text[i - 1], NENTRY);
  std::memset(text[0], 0, NENTRY);
  std::memcpy(text[0], s, n);
}

char* HISTORYLIST::GETARG(int i) { return text[i]; }

void HISTORYLIST::FILLCOMBOBOX(HWND dialog, int control) const {
  for (const auto& entry : text)
    if (entry[0]) SendDlgItemMessage(dialog, control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
}

int MAKE_HISTORYLISTS() {
  for (auto* list : {&OPENARGS, &RUNARGS, &SEARCHARGS, &REPLACEARGS}) {
    if (!*list) list->reset(new (std::nothrow) HISTORYLIST);
    if (!*list) return 0;
  }
  return 1;
}
