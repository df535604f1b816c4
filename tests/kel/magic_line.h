// A text line for the matcher's tests, alone or followed by another line.
#pragma once
#include <string>

#include "kel/kel.h"

struct TestLine {
  std::string text;
  LINE line{};
  LINE after{};

  explicit TestLine(std::string s, bool last = true) : text(std::move(s)) {
    line.used = static_cast<uint32_t>(text.size());
    line.size = line.used;
    line.text = text.data();
    line.nextp = last ? nullptr : &after;
  }
  TestLine(const TestLine&) = delete;
  TestLine& operator=(const TestLine&) = delete;
};
