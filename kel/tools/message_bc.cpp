// The bc family: "Error FILE LINE: text" and "Warning FILE LINE: text".
#include "kel/tools/message.h"

int PARSE_BC(const std::string& line, MESSAGE& m) {
  TOKENIZER t(line);
  std::string kind = t.NEXT(" ");
  if (kind != "Error" && kind != "Warning") return 0;
  m.file = t.NEXT(" ");
  m.line = static_cast<uint32_t>(ATOL(t.NEXT(":").c_str()));
  m.text = t.TEXT();
  return 1;
}

void BC_ERROR() { READ_CURSOR_MESSAGE(PARSE_BC, MSG_RECORDS); }
void BC_NEXT_ERROR() { STEP_MESSAGE(BC_ERROR, 1); }
void BC_PREV_ERROR() { STEP_MESSAGE(BC_ERROR, -1); }
