// The pattern matcher: compiles a pattern into RE_PAT and matches it against one line.
#pragma once
#include <cstdint>

#include "kel/kel.h"
#include "kel/search/search.h"  // SEARCH.exact: A-Z compare folded when it is 0

// Size of a compiled pattern buffer, its closing 0 byte included.
constexpr int NPATMAX = 256;

// Why the last MAKEPAT failed; PATERR_NONE after a success.
enum PATERR { PATERR_NONE, PATERR_EMPTY, PATERR_CLASS, PATERR_REPEAT, PATERR_LONG };
extern PATERR PATERROR;
const char* PATERROR_TEXT(PATERR e);  // a status-line text for e; "" for PATERR_NONE

// The shared code buffer. It matches nothing until a pattern has been compiled into it.
extern char RE_PAT[NPATMAX];

// Results of the last successful match. Offsets are byte offsets into MATCHP's text.
extern LINE* MATCHP;
extern uint32_t MATCHO;
extern uint32_t MATCHEND;
extern uint32_t MATCHLEN;

// Compiles arg into pat (NPATMAX bytes, as for the matching functions). Returns the length of arg, or 0 when it does not
// compile (also for an empty arg); pat then holds a code that matches nothing and PATERROR
// says why.
int MAKEPAT(const char* arg, char* pat);

// The leftmost match that starts at offset i or later. Non-zero when found, except for an empty
// match at the end of the buffer's last line.
int MATCHLINE(LINE* lp, unsigned i, const char* pat);

// The rightmost match that starts at offset n or earlier; 1 when found.
int REV_MATCHLINE(LINE* lp, int64_t n, const char* pat);
