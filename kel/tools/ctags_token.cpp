// The identifier at the cursor.
#include <cstring>

#include "kel/kel.h"
#include "kel/tools/help.h"

namespace {

// Finds the run of letters, digits and underscores around the cursor by stepping back to its start
// and copying forward from there.
bool VALID(char c) {
  static const char kValid[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
  // A zero byte is ruled out first, because strchr would find it as the end of kValid.
  return c && std::strchr(kValid, c);
}

}  // namespace

std::string GET_TOKEN() {
  if (!CURWP || !CURWP->dotp) return "";
  const LINE* lp = CURWP->dotp;
  uint32_t o = CURWP->doto;
  if (o >= lp->used || !VALID(lp->text[o])) return "";
  while (o > 0 && VALID(lp->text[o - 1])) --o;
  // A name longer than 79 characters is cut there.
  std::string s;
  while (o < lp->used && VALID(lp->text[o]) && s.size() < 79) s += lp->text[o++];
  return s;
}
