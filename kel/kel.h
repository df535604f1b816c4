// The editor's shared records and program-wide names.
#pragma once
#include <cstdint>

#include "platform/win.h"

// One text line, carved from its buffer's private heap. Lengths and offsets are 32-bit so that
// any line of a real file fits.
struct LINE {
  uint32_t number;  // 0-based index in the buffer, exact after RENUMBER
  LINE* nextp;      // null on the last line
  LINE* prevp;      // null on the first line
  uint32_t size;    // bytes of heap that belong to the text (at least used)
  uint32_t used;    // bytes of text, without terminator or line end
  char* text;
};
