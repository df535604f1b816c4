// Headers and footers with their escapes, and the margins as text in the user's unit.
#include <cstdio>
#include <cstring>

#include "kel/core/utf8.h"
#include "kel/options/status.h"
#include "kel/print/print.h"
#include "kel/tools/message.h"

int32_t I_DIVAMOUNT = 1440;

std::string TWIPSTOASCII(int32_t twips) {
  const int64_t u = I_DIVAMOUNT;
  const bool minus = twips < 0;
  const int64_t t = minus ? -static_cast<int64_t>(twips) : twips;
  int64_t whole = t / u, r = t % u;
  int64_t hundredths = r * 100 / u + ((r * 100) % u >= u / 2 ? 1 : 0);
  if (hundredths == 100) {  // 0.995 and up round to the next whole unit
    ++whole;
    hundredths = 0;
  }
  char out[32];
  std::snprintf(out, sizeof out, "%s%lld.%02lld", minus ? "-" : "", static_cast<long long>(whole),
                static_cast<long long>(hundredths));
  return out;
}

int32_t ASCIITOTWIPS(const char* text) {
  if (!text || !*text) return 0;
  const int64_t u = I_DIVAMOUNT;
  int64_t twips = static_cast<int64_t>(ATOL(text)) * u;
  if (const char* point = std::strchr(text, '.')) {
    char digits[3] = {};
    for (int i = 0; i < 2 && point[1 + i]; ++i) digits[i] = point[1 + i];
    int64_t f = ATOL(digits);
    if (f < 0) f = 0;
    if (f < 10 && digits[0] != '0') f *= 10;  // "1.5" is 50 hundredths, "1.05" is 5
    twips += f * u / 100;
  }
  if (twips > INT32_MAX) return INT32_MAX;
  if (twips < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(twips);
}

std::string HEADER_TEXT(const std::string& text, const std::string& fname, int page,
                        const std::string& stamp) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) break;
    switch (text[i]) {
      case 'd': case 'D': out += stamp; break;
      case 'f': case 'F': out += fname; break;
      case 'p': case 'P': out += std::to_string(page); break;
      default: break;  // the escape and its character are dropped
    }
  }
  if (out.size() <= NHEADER) return out;
  // Cut at the start of the character that would cross the limit.
  uint32_t n = static_cast<uint32_t>(out.size()), o = 0;
  while (o < n) {
    uint32_t next = UTF8_NEXT(out.data(), n, o);
    if (next > NHEADER) break;
    o = next;
  }
  out.resize(o);
  return out;
}

void PRINTHEADER(HDC dc, int y, int page, const std::string& text) {
  if (text.empty()) return;
  std::string line = HEADER_TEXT(text, CURBP ? CURBP->fname : std::string(), page, GET_STAMP());
  if (line.empty()) return;
  int32_t width = LOWORD(GetTextExtent(dc, line.data(), static_cast<int>(line.size())));
  // Centred on the page; a line as wide as the page or wider starts at the left margin.
  int32_t x = width < JOB.PAGEWIDTH ? (JOB.PAGEWIDTH - width) / 2 : JOB.LEFTMARGIN;
  TextOut(dc, x, y, line.data(), static_cast<int>(line.size()));
}
