// The msc family: "FILE(LINE) : text", a line that says error or warning somewhere.
#include "kel/tools/message.h"

int PARSE_MSC(const std::string& line, MESSAGE& m) {
  bool said = false;
  for (const char* word : {"error", "warning", "Error", "Warning"}) said = said || line.find(word) != std::string::npos;
  if (!said) return 0;
  return PAREN_FIELDS(line, m);
}

void MSC_ERROR() { READ_CURSOR_MESSAGE(PARSE_MSC, MSG_RECORDS | MSG_FOCUS); }
void MSC_NEXT_ERROR() { STEP_MESSAGE(MSC_ERROR, 1); }
void MSC_PREV_ERROR() { STEP_MESSAGE(MSC_ERROR, -1); }
