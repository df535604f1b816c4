// The identifier at the cursor, shared by the tag commands and the function help.
#pragma once
#include <string>

// The identifier (letters, digits, "_") at the cursor of the current view, at most 79
// characters, or an empty text; the cursor does not move.
std::string GET_TOKEN();
