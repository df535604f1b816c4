// Compiler messages: one line of a message file read into a file, a line and a text, the
// source opened there, and stepping through the message file. Four families read the lines:
// bc, msc and tpw, and gnu (file:line: and file:line:column:).
#pragma once
#include <cstdint>
#include <string>

#include "kel/kel.h"

// The message file (the buffer of the last line read by the bc, msc or gnu commands) and that
// line's number; the text of the last line read by any family (at most 255 bytes).
extern std::string SZERRORFILE;
extern uint32_t DWERRORLINE;
extern std::string SZERRORMESSAGE;

// Decimal text to a 32-bit number: blanks and tabs skipped, one sign, digits up to the first
// that is not one; none gives 0; an overflow wraps.
int32_t ATOL(const char* text);

// What a message line names.
struct MESSAGE {
  std::string file;
  uint32_t line = 0;    // as written (1 the first line); 0 when there is none
  uint32_t column = 0;  // as written; 0 when there is none
  std::string text;
};

// A line cut into fields by delimiter sets, in place and never past its end.
class TOKENIZER {
 public:
  explicit TOKENIZER(std::string line) : s_(std::move(line)) {}
  // Skips the delimiters at the current place, then takes what comes up to the next one (or
  // the end), which the field ends on.
  std::string NEXT(const char* delimiters);
  // What follows the delimiter of the last field, without its first character.
  std::string TEXT() const;

 private:
  std::string s_;
  size_t at_ = 0;
};

// The parsers of the families: 1 when the line is a message of the family.
int PARSE_BC(const std::string& line, MESSAGE& m);
int PARSE_MSC(const std::string& line, MESSAGE& m);
int PARSE_TPW(const std::string& line, MESSAGE& m);
int PARSE_GNU(const std::string& line, MESSAGE& m);
// "FILE(LINE)", a field up to the next colon, then the text: the msc and tpw lines.
int PAREN_FIELDS(const std::string& line, MESSAGE& m);

// The first 255 bytes of a line (cut at a character), as the families read it.
std::string MESSAGE_LINE(const LINE* lp);
// Opens the file of a message at its line (and column) and shows its text; 1 when opened.
int SHOW_SOURCE(const MESSAGE& m);
// "Invalid error message" and the other reports of the error commands.
void ERROR_REPORT(const char* text);

// Reads the cursor line of the current view with a family's parser: MSG_RECORDS makes it the
// position in the message file, MSG_FOCUS gives the view the focus before a report,
// MSG_FULLPATH takes the file name from the current directory.
using PARSER = int (*)(const std::string& line, MESSAGE& m);
enum : unsigned { MSG_RECORDS = 1, MSG_FOCUS = 2, MSG_FULLPATH = 4 };
void READ_CURSOR_MESSAGE(PARSER parse, unsigned how);
// The line after (direction 1) or before (-1) the position, read by read.
void STEP_MESSAGE(void (*read)(), int direction);

void BC_ERROR();
void BC_NEXT_ERROR();
void BC_PREV_ERROR();
void MSC_ERROR();
void MSC_NEXT_ERROR();
void MSC_PREV_ERROR();
void TPW_ERROR();
void SHOW_MESSAGE();
void GNU_ERROR();
void GNU_NEXT_ERROR();
void GNU_PREV_ERROR();
