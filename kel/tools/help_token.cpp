// The identifier at the cursor, for the tag lookup and the manual's page of a function.
#include <cstring>

#include "kel/tools/help.h"

const char SZVALID[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";

namespace {

bool IDENT(char c) { return c != '\0' && std::strchr(SZVALID, c) != nullptr; }

}  // namespace

std::string GET_TOKEN() {
  if (!CURWP) return {};
  const LINE* lp = CURWP->dotp;
  uint32_t o = CURWP->doto;
  if (o >= lp->used || !IDENT(lp->text[o])) return {};
  while (o > 0 && IDENT(lp->text[o - 1])) --o;
  std::string token;
  while (o < lp->used && IDENT(lp->text[o]) && token.size() < 79) token += lp->text[o++];
  return token;
}
