// The tpw family: "FILE(LINE): Error N: text". It reads the cursor line only and keeps no
// position in the message file.
#include "kel/tools/message.h"

int PARSE_TPW(const std::string& line, MESSAGE& m) {
  if (line.find("Error") == std::string::npos) return 0;
  return PAREN_FIELDS(line, m);
}

void TPW_ERROR() { READ_CURSOR_MESSAGE(PARSE_TPW, MSG_FULLPATH); }
