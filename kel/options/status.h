// The one-line status message.
#pragma once
#include <string>

// The message: empty when none, else a blank followed by at most 126 characters.
extern std::string SZSTATUS;

void STATUS_OUT(const char* text, int now);  // now: show it at once, not at the next update
void STATUS_CLEAR();
