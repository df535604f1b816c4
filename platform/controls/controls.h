// Private to the predefined controls and the dialog manager: per-window state, text helpers,
// painting, the class procedures and the calls the dialogs make of the controls.
#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog/dialog.h"
#include "platform/wnd.h"

namespace platform::ctl {

constexpr const char* kDialogClass = "#32770";

// The state of each window of a class: made at WM_NCCREATE (replacing whatever a reused handle
// left), dropped at WM_NCDESTROY.
template <class T>
class PerWindow {
 public:
  T& make(HWND h) {
    auto& p = map_[h];
    p = std::make_unique<T>();
    return *p;
  }
  T* get(HWND h) {
    auto it = map_.find(h);
    return it == map_.end() ? nullptr : it->second.get();
  }
  void drop(HWND h) { map_.erase(h); }

 private:
  std::map<HWND, std::unique_ptr<T>> map_;
};

// WM_COMMAND to the control's parent: wParam the id, lParam MAKELONG(control, code).
void notify(HWND ctl, WORD code);
bool has_class(HWND h, const char* cls);

// UTF-8: every byte offset here is at the start of a character; an invalid byte is one.
size_t next_char(std::string_view t, size_t i);
size_t prev_char(std::string_view t, size_t i);
size_t char_start(std::string_view t, size_t i);  // the start of the character holding byte i
size_t fit_bytes(std::string_view t, size_t n);   // the longest whole-character prefix <= n
char32_t char_at(std::string_view t, size_t i);
int cells(std::string_view t);
std::string fold(std::string_view t);  // lower case, for comparisons without regard to case
char32_t fold_char(char32_t c);
std::string encode(char32_t c);
// Copies text into a caller's buffer of n bytes, cut at a whole character; the length copied.
int copy_out(std::string_view text, char* buf, size_t n);

// A control's text as shown: "&" marks the next character as the mnemonic ("&&" is one "&"),
// tabs go to stops of 8.
struct Label {
  std::string text;
  size_t mnemonic = std::string::npos;  // byte offset in text
};
Label parse_label(std::string_view text, bool prefix = true);
char32_t mnemonic_of(std::string_view text);  // folded; 0 when none
// Lines of text, split at '\n' and, with wrap, at blanks to fit width cells.
struct Span {
  size_t begin = 0, end = 0;
};
std::vector<Span> wrap_text(std::string_view text, int width, bool wrap);

// Painting a control's client area in WM_PAINT; colours are system colour indexes.
class Painter {
 public:
  explicit Painter(HWND h);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  int width() const { return client_.right; }
  int height() const { return client_.bottom; }
  void fill(const RECT& r, int bg);
  void fill(int bg) { fill(client_, bg); }
  void text(int x, int y, std::string_view t, int fg, int bg, unsigned attrs = 0);
  void box(int w, int h, int fg, int bg);  // single lines round (0, 0, w, h)
  // A label with its mnemonic underlined; the cells written.
  int label(int x, int y, const Label& l, size_t begin, size_t end, int fg, int bg,
            unsigned attrs = 0);

 private:
  HWND h_;
  PAINTSTRUCT ps_;
  HDC dc_;
  RECT client_;
};

// Class procedures, and their registration as classes every program has.
void register_control_classes();
LRESULT dialog_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT static_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT button_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT edit_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT listbox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT combobox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
// The predefined class of a name given in any case ("BUTTON"), or the name as it stands.
std::string predefined_class(const std::string& name);

// Buttons.
DWORD button_kind(HWND h);  // the BS_ type, or ~0 when h is no button
bool is_push_button(HWND h);
void button_click(HWND h);  // as a mouse click: checks as its kind does, then BN_CLICKED

// A list box that serves a combo box as its dropped list: it never takes the focus or the
// activation, and tells the combo box of the choices made in it.
void listbox_serve_combo(HWND list, HWND combo);
void combo_list_picked(HWND combo);  // a click chose an item
void combo_edit_focus_lost(HWND combo, HWND new_focus);

// Clipboard text for the edit keys.
std::string clipboard_text(HWND owner);
void set_clipboard_text(HWND owner, std::string_view t);

}  // namespace platform::ctl
