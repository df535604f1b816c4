// Mouse reports: SGR (CSI < b;x;y M or m), and the old X10 form for terminals without it.
#pragma once

#include "platform/backend/backend.h"
#include "platform/backend/tty/sequence.h"

namespace platform::tty {

// An SGR report; x and y come 1-based from the terminal and leave 0-based. False for a report
// we have no use for (extra buttons, horizontal wheel).
bool sgr_mouse(const Sequence& seq, MouseEvent& out);

// An X10 report: the three bytes after CSI M, each offset by 32.
bool x10_mouse(unsigned char b, unsigned char x, unsigned char y, MouseEvent& out);

}  // namespace platform::tty
