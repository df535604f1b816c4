// What the families of error commands share: the position in the message file, the tokenizer,
// the opening of the source, and the steps of the bc and msc families.
#include "kel/core/line_numbers.h"
#include "kel/tools/message.h"

#include <cstring>

#include "kel/core/utf8.h"
#include "kel/files/file_open.h"
#include "kel/screen/display_status.h"
#include "platform/win.h"

// A message line becomes an open source file here. READ_CURSOR_MESSAGE copies the cursor line, has
// a family's parser split it into a MESSAGE, and passes that to SHOW_SOURCE. STEP_MESSAGE moves to
// the neighbouring line of the message file and calls the family's read function, which in turn
// records the new position in SZERRORFILE and DWERRORLINE.
std::string SZERRORFILE;
// Counted from 0, unlike MESSAGE::line, which counts from 1.
uint32_t DWERRORLINE = 0;
std::string SZERRORMESSAGE;

int32_t ATOL(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool minus = false;
  if (*text == '+' || *text == '-') minus = *text++ == '-';
  // Unsigned, so that overflow wraps in a defined way: "4294967297" gives 1.
  uint32_t v = 0;
  for (; *text >= '0' && *text <= '9'; ++text) v = v * 10u + static_cast<uint32_t>(*text - '0');
  return static_cast<int32_t>(minus ? 0u - v : v);
}

std::string TOKENIZER::NEXT(const char* delimiters) {
  // strchr also finds the terminating zero, so a zero byte in the line must be ruled out first.
  auto delimiter = [&](char c) { return c != '\0' && std::strchr(delimiters, c) != nullptr; };
  while (at_ < s_.size() && delimiter(s_[at_])) ++at_;
  size_t from = at_;
  while (at_ < s_.size() && !delimiter(s_[at_])) ++at_;
  std::string field = s_.substr(from, at_ - from);
  if (at_ < s_.size()) ++at_;  // the delimiter ends the field
  return field;
}

std::string TOKENIZER::TEXT() const { return at_ < s_.size() ? s_.substr(at_ + 1) : std::string(); }

std::string MESSAGE_LINE(const LINE* lp) {
  uint32_t n = lp->used;
  if (n > 255) {
    uint32_t o = 0;
    while (o < n) {
      uint32_t next = UTF8_NEXT(lp->text, lp->used, o);
      // A three-byte character starting at 254 would end at 257, so the cut falls at 254.
      if (next > 255) break;
      o = next;
    }
    n = o;
  }
  return std::string(lp->text, n);
}

void ERROR_REPORT(const char* text) {
  MessageBox(GetFocus(), text, SZAPPNAME, MB_OK | MB_ICONEXCLAMATION);
}

int SHOW_SOURCE(const MESSAGE& m) {
  // Line 0 wraps to the largest number, and so to the last line.
  if (!XOPEN_FILE(m.file.c_str(), static_cast<uint32_t>(m.line - 1u))) return 0;
  // Columns count characters, not bytes: column 3 steps over two characters, and a column past the
  // end stops at the line's end.
  if (m.column > 1 && CURWP) {
    const LINE* lp = CURWP->dotp;
    uint32_t o = 0;
    for (uint32_t c = 1; c < m.column && o < lp->used; ++c) o = UTF8_NEXT(lp->text, lp->used, o);
    CURWP->doto = o;
    CURWP->flags |= WFREFRAME;
  }
  STATUS_OUT(m.text.c_str(), 0);
  return 1;
}

void SHOW_MESSAGE() {
  MessageBox(GetFocus(), SZERRORMESSAGE.c_str(), SZAPPNAME, MB_OK);
}

void READ_CURSOR_MESSAGE(PARSER parse, unsigned how) {
  if (!CURWP) return;
  const LINE* lp = CURWP->dotp;
  // Recorded before parsing, so a line that is no message still becomes the position and stepping
  // goes on from it.
  if (how & MSG_RECORDS) {
    SZERRORFILE = CURBP->fname;
    DWERRORLINE = LINENUMBER(CURBP, lp);
  }
  SZERRORMESSAGE = MESSAGE_LINE(lp);
  MESSAGE m;
  if (!parse(SZERRORMESSAGE, m)) {
    if (how & MSG_FOCUS) SetFocus(CURWP->hwnd);
    ERROR_REPORT("Invalid error message");
    return;
  }
  if (how & MSG_FULLPATH) m.file = full_path(m.file);
  SHOW_SOURCE(m);
}

void STEP_MESSAGE(void (*read)(), int direction) {
  if (direction < 0 && DWERRORLINE == 0) return ERROR_REPORT("No previous error.");
  if (SZERRORFILE.empty()) return ERROR_REPORT("No error file specified.");
  // Adding -1 as unsigned wraps to one less, 5 to 4; position 0 was turned away above.
  const uint32_t want = DWERRORLINE + static_cast<uint32_t>(direction);
  if (!OPEN_ERROR_FILE(SZERRORFILE.c_str(), want)) return;
  // read takes the cursor line, so it runs only if the cursor really reached the wanted line.
  if (LINENUMBER(CURBP, CURWP->dotp) == want) return read();
  ERROR_REPORT(direction > 0 ? "No more errors." : "Can't find previous error.");
}

int PAREN_FIELDS(const std::string& line, MESSAGE& m) {
  TOKENIZER t(line);
  m.file = t.NEXT("(");
  m.line = static_cast<uint32_t>(ATOL(t.NEXT(")").c_str()));
  // In "a.c(12) : bad" this takes the blank before the colon, leaving "bad". In "a.pas(12): Error
  // 5: bad" the first colon is skipped as a leading delimiter and " Error 5" is dropped, again
  // leaving "bad".
  t.NEXT(":");
  m.text = t.TEXT();
  return 1;
}
