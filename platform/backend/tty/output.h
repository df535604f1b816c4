// Turns frames of cells into terminal output: each frame is written as the difference from what
// the terminal already shows. Pure: give it screens, get bytes; nothing here touches a terminal.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/backend/tty/color.h"

namespace platform::tty {

class OutputWriter {
 public:
  // With margins the terminal is known to keep left and right margins (DECLRMM), so that a band
  // narrower than the screen can scroll alone.
  explicit OutputWriter(ColorMode colors, bool margins = false) : colors_(colors), margins_(margins) {}

  // The next frame is drawn whole (after a resize, or when the screen may have been disturbed).
  void invalidate() { whole_ = true; }

  // The bytes that make the terminal show `screen` with the cursor as `cursor` asks. The
  // terminal is assumed to be in the state the previous frames left it in, with autowrap off.
  std::string frame(const Screen& screen, const Cursor& cursor);

 private:
  struct Pen {
    uint32_t fg = 0, bg = 0;
    uint8_t attrs = 0;
    bool operator==(const Pen&) const = default;
  };

  void normalize_row(const Screen& screen, int y);
  void scroll_areas(const Screen& screen);
  bool scroll_area(const ScrollArea& a, bool& looked);
  bool scroll_band(const ScrollArea& a, int top, int bottom, int k);
  void apply_scroll(const ScrollArea& a, int top, int bottom, int k, int left, int right);
  int first_row_in_pen() const;  // the row to draw first, 0 when none takes the pen in force
  void draw_row(int y);  // the row made to show the frame's
  void draw_cells(int y);
  void move_to(int x, int y);
  void put(const Cell& c);
  void set_pen(const Cell& c);
  Pen pen_of(const Cell& c) const;
  uint32_t color_of(uint32_t rgb) const;

  struct ColorMemo {
    uint32_t rgb = 0, value = 0;
    bool known = false;
  };
  mutable std::array<ColorMemo, 16> color_memo_{};
  static constexpr uint32_t kNoColor = 0xFFFFFFFF;  // no cell has it: the pen's cell unknown
  uint32_t pen_fg_in_ = kNoColor, pen_bg_in_ = kNoColor;  // the cell colours the pen was set for

  ColorMode colors_;
  bool margins_;
  bool whole_ = true;
  Screen shown_;  // what the terminal shows, cells normalised as they were written
  Screen want_;   // the frame being drawn, normalised
  std::vector<char> todo_;  // the rows of this frame to draw
  std::vector<uint64_t> hash_want_, hash_shown_;  // rows of an area, kept to spare allocations
  struct Span {
    int left = -1, right = -1;
    std::vector<uint64_t> hash;
    std::vector<char> known;
    // The hash of row y of s between the columns, from the span of those columns (made anew
    // in place of the oldest when there is none).
    static uint64_t of(std::array<Span, 4>& spans, size_t& next, const Screen& s, int y, int left, int right);
  };
  std::array<Span, 4> spans_;  // hashes of the terminal's rows, by the columns of an area
  std::array<Span, 4> want_spans_;  // of the frame's rows, for this frame only
  size_t next_span_ = 0, next_want_span_ = 0;
  uint64_t shown_hash(int y, int left, int right);
  uint64_t want_hash(int y, int left, int right);
  void forget_shown(int y0, int y1);
  void learn_shown(int y);
  std::string out_;
  int cx_ = -1, cy_ = -1;   // the terminal's cursor; -1 when not known
  bool pen_known_ = false;
  Pen pen_;
  int cursor_visible_ = -1;  // -1 not known, else 0 or 1
  int cursor_style_ = -1;    // the DECSCUSR parameter in force, -1 not known
};

}  // namespace platform::tty
