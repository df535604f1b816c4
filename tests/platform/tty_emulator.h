// A real terminal emulator (libvterm) to play the tty backend's output into, so tests check
// what a user would see rather than which bytes were sent.
#pragma once
#include <vterm.h>

#include <string>
#include <string_view>

#include "platform/backend/tty/glyph.h"

namespace tty_test {

struct ShownCell {
  std::string text;  // the character with its marks, UTF-8; "" for the right half of a wide one
  int width = 1;
  bool bold = false, underline = false, reverse = false;
  uint32_t fg = 0, bg = 0;    // 0x00RRGGBB, or the palette index where indexed is set
  bool fg_indexed = false, bg_indexed = false;
};

class Emulator {
 public:
  Emulator(int width, int height) : vt_(vterm_new(height, width)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = {
        nullptr, nullptr, nullptr, &Emulator::on_prop, &Emulator::on_bell,
        nullptr, nullptr, nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  ShownCell cell(int x, int y) const {
    VTermScreenCell c;
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &c);
    ShownCell s;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i)
      platform::tty::append_utf8(s.text, c.chars[i]);
    // libvterm gives the right half of a wide character no character and width 1.
    s.width = c.chars[0] == static_cast<uint32_t>(-1) ? 0 : c.width;
    if (c.chars[0] == static_cast<uint32_t>(-1)) s.text.clear();
    s.bold = c.attrs.bold;
    s.underline = c.attrs.underline != 0;
    s.reverse = c.attrs.reverse;
    read_color(c.fg, s.fg, s.fg_indexed);
    read_color(c.bg, s.bg, s.bg_indexed);
    return s;
  }

  std::string row(int y, int width) const {
    std::string s;
    for (int x = 0; x < width; ++x) {
      const ShownCell c = cell(x, y);
      s += c.text.empty() && c.width != 0 ? " " : c.text;
    }
    return s;
  }

  void cursor(int& x, int& y) const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    x = p.col;
    y = p.row;
  }

  std::string title;
  bool cursor_visible = true;
  bool cursor_blink = true;
  int cursor_shape = VTERM_PROP_CURSORSHAPE_BLOCK;
  int bells = 0;

 private:
  static void read_color(const VTermColor& c, uint32_t& value, bool& indexed) {
    indexed = VTERM_COLOR_IS_INDEXED(&c);
    value = indexed ? c.indexed.idx
                    : (uint32_t{c.rgb.red} << 16) | (uint32_t{c.rgb.green} << 8) | c.rgb.blue;
  }
  static int on_prop(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<Emulator*>(user);
    switch (prop) {
      case VTERM_PROP_TITLE: self->title = val->string ? val->string : ""; break;
      case VTERM_PROP_CURSORVISIBLE: self->cursor_visible = val->boolean; break;
      case VTERM_PROP_CURSORBLINK: self->cursor_blink = val->boolean; break;
      case VTERM_PROP_CURSORSHAPE: self->cursor_shape = val->number; break;
      default: break;
    }
    return 1;
  }
  static int on_bell(void* user) {
    ++static_cast<Emulator*>(user)->bells;
    return 1;
  }

  VTerm* vt_;
  VTermScreen* screen_;
};

}  // namespace tty_test
