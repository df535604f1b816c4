// The pattern compiler: turns a pattern text into the code of RE_PAT.
#include "kel/search/magic.h"

#include <cstring>

#include "kel/search/magic_char.h"

PATERR PATERROR = PATERR_NONE;
char RE_PAT[NPATMAX] = {'[', 0, 0};  // an empty class: nothing matches before the first MAKEPAT
LINE* MATCHP;
uint32_t MATCHO;
uint32_t MATCHEND;
uint32_t MATCHLEN;

const char* PATERROR_TEXT(PATERR e) {
  switch (e) {
    case PATERR_NONE: return "";
    case PATERR_EMPTY: return "Empty pattern";
    case PATERR_CLASS: return "Missing ] in pattern";
    case PATERR_REPEAT: return "Nothing to repeat before @";
    case PATERR_LONG: return "Pattern too long";
  }
  return "";
}

namespace {

// One character of a pattern, as ESC reads it.
struct PATCHAR {
  unsigned char b[4];
  int n;
};

// Stores c at buf[j] and advances j while there is room; a full buffer keeps j at max.
int ADDSTR(unsigned char c, char* buf, int& j, int max) {
  if (j > max - 1) return 0;
  buf[j++] = static_cast<char>(c);
  return 1;
}

// Stores one character in the code form of magic_char.h.
void ADDCHAR(const PATCHAR& c, char* buf, int& j, int max) {
  if (c.n == 1 && c.b[0] >= 0x80) ADDSTR(CODE_RAWBYTE, buf, j, max);
  for (int k = 0; k < c.n; k++) ADDSTR(c.b[k], buf, j, max);
}

// Reads the possibly escaped character at s[i] and leaves i on its last byte.
PATCHAR ESC(const char* s, int& i) {
  const auto* u = reinterpret_cast<const unsigned char*>(s);
  if (u[i] == '\\' && u[i + 1] != 0) {
    i++;
    if (u[i] == 't') return {{9}, 1};
    if (u[i] == 'f') return {{12}, 1};
  }
  PATCHAR c{{}, static_cast<int>(CHARLEN(u + i, SIZE_MAX))};
  std::memcpy(c.b, u + i, c.n);
  i += c.n - 1;
  return c;
}

bool ISALNUM(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Copies class members from src[i] up to delim or the NUL, expanding the ranges x-y; leaves i
// on the delimiter or the NUL.
void DODASH(char delim, const char* src, int& i, char* dest, int& j, int max) {
  const auto* u = reinterpret_cast<const unsigned char*>(src);
  for (; src[i] != delim && src[i] != 0; i++) {
    if (src[i] == '-' && ISALNUM(u[i - 1]) && ISALNUM(u[i + 1]) && u[i - 1] < u[i + 1]) {
      // The ends are the bytes as written: in "\t-z" the range starts from 't'.
      for (int c = u[i - 1] + 1; c <= u[i + 1]; c++) ADDSTR(static_cast<unsigned char>(c), dest, j, max);
      i++;
    } else {
      ADDCHAR(ESC(src, i), dest, j, max);
    }
  }
}

// Compiles the class that starts at arg[i]; leaves i on its "]" (then 1) or on the NUL (0).
int GETCCL(const char* arg, int& i, char* pat, int& j) {
  i++;
  unsigned char code = '[';
  if (arg[i] == '~') {
    code = '!';
    i++;
  }
  ADDSTR(code, pat, j, NPATMAX);
  const int jcount = j;
  ADDSTR(0, pat, j, NPATMAX);
  DODASH(']', arg, i, pat, j, NPATMAX);
  if (jcount < NPATMAX) pat[jcount] = static_cast<char>(j - jcount - 1);
  return arg[i] == ']';
}

// Puts "@" before the element at lastj. Bytes pushed past the buffer are dropped: the final 0
// byte cannot fit then, so such a pattern fails.
void STCLOSE(char* pat, int& j, int lastj) {
  for (int k = (j < NPATMAX ? j : NPATMAX) - 1; k >= lastj; k--)
    if (k + 1 < NPATMAX) pat[k + 1] = pat[k];
  if (lastj < NPATMAX) pat[lastj] = '@';
  j++;
}

}  // namespace

int MAKEPAT(const char* arg, char* pat) {
  int i = 0, j = 0, lastj = 0;
  char lastcode = 0;  // the code of the element at lastj, which may lie past the buffer
  PATERR err = PATERR_NONE;
  for (; arg[i] != 0 && err == PATERR_NONE; i++) {
    int lj = j;
    char code = arg[i];
    if (arg[i] == '?') {
      ADDSTR('?', pat, j, NPATMAX);
    } else if ((arg[i] == '<' || arg[i] == '%') && i == 0) {
      code = '<';
      ADDSTR('<', pat, j, NPATMAX);
    } else if ((arg[i] == '>' || arg[i] == '$') && arg[i + 1] == 0) {
      code = '>';
      ADDSTR('>', pat, j, NPATMAX);
    } else if (arg[i] == '[') {
      code = arg[i + 1] == '~' ? '!' : '[';
      if (!GETCCL(arg, i, pat, j)) err = PATERR_CLASS;
    } else if (arg[i] == '@' && i > 0) {
      lj = lastj;
      if (lastcode == '<' || lastcode == '>' || lastcode == '@')
        err = PATERR_REPEAT;
      else
        STCLOSE(pat, j, lastj);
    } else if (arg[i] == '*') {
      code = '@';
      ADDSTR('@', pat, j, NPATMAX);
      ADDSTR('?', pat, j, NPATMAX);
    } else {
      code = 'c';
      ADDSTR('c', pat, j, NPATMAX);
      ADDCHAR(ESC(arg, i), pat, j, NPATMAX);
    }
    lastj = lj;
    lastcode = code;
    if (err != PATERR_NONE) break;
  }
  if (err == PATERR_NONE && i == 0) err = PATERR_EMPTY;
  if (err == PATERR_NONE && !ADDSTR(0, pat, j, NPATMAX)) err = PATERR_LONG;
  PATERROR = err;
  if (err == PATERR_NONE) return i;
  // The empty class: a search with a pattern that did not compile finds nothing.
  pat[0] = '[';
  pat[1] = 0;
  pat[2] = 0;
  return 0;
}
