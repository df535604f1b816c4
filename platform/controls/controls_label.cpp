// Control texts as shown: mnemonics, tabs, and lines wrapped to a width.
#include "platform/controls/controls.h"

namespace platform::ctl {

// "E&xit" gives "Exit" with the mnemonic at 1. The first marker counts; later single ones are
// removed without effect. An "&" at the very end has nothing to mark and is shown.
Label parse_label(std::string_view text, bool prefix) {
  Label l;
  int col = 0;
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    if (prefix && c == '&' && i + 1 < text.size()) {
      if (text[i + 1] != '&' && l.mnemonic == std::string::npos) l.mnemonic = l.text.size();
      ++i;  // "&&" shows one "&"; a lone "&" marks what follows
      if (text[i] != '&') continue;
    }
    if (c == '\n') {
      l.text += '\n';
      col = 0;
      ++i;
      continue;
    }
    if (text[i] == '\t') {
      // Spaces up to the next stop: 5 from column 3, and a full 8 from column 8.
      int n = 8 - col % 8;
      l.text.append(static_cast<size_t>(n), ' ');
      col += n;
      ++i;
      continue;
    }
    size_t n = next_char(text, i);
    l.text.append(text.substr(i, n - i));
    col += cells(text.substr(i, n - i));
    i = n;
  }
  return l;
}

char32_t mnemonic_of(std::string_view text) {
  Label l = parse_label(text);
  // The offset counts in the parsed text, where markers are gone and tabs widened, so it must not
  // be used on the original.
  return l.mnemonic == std::string::npos ? 0 : fold_char(char_at(l.text, l.mnemonic));
}

// Gives byte ranges into text, without copying. Empty text gives one empty line, and so does a
// '\n' at the end.
std::vector<Span> wrap_text(std::string_view text, int width, bool wrap) {
  std::vector<Span> lines;
  size_t begin = 0;
  for (;;) {
    size_t nl = text.find('\n', begin);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    // A '\r' before the line's end is not part of what is shown.
    size_t stop = end > begin && text[end - 1] == '\r' ? end - 1 : end;
    if (!wrap || width <= 0) {
      lines.push_back({begin, stop});
    } else {
      size_t pos = begin;
      do {
        // Fill the line; break at the last blank that fits, or inside a word too long for one.
        int used = 0;
        size_t i = pos, blank = std::string_view::npos;
        while (i < stop) {
          size_t n = next_char(text, i);
          int w = cells(text.substr(i, n - i));
          // The first character is taken even when wider than the line, so each round moves on and
          // the loop ends.
          if (used + w > width && i > pos) break;
          if (text[i] == ' ') blank = i;
          used += w;
          i = n;
        }
        size_t cut = i;
        // "one two three" in 9 cells fills up to "one two t"; the next character is no blank, so
        // the cut goes back to the blank at 7. The lines are "one two" and "three".
        if (i < stop && text[i] != ' ' && blank != std::string_view::npos && blank > pos) cut = blank;
        size_t line_end = cut;
        while (line_end > pos && text[line_end - 1] == ' ') --line_end;
        lines.push_back({pos, line_end});
        pos = cut;
        while (pos < stop && text[pos] == ' ') ++pos;
      } while (pos < stop);
    }
    if (nl == std::string_view::npos) break;
    begin = nl + 1;
  }
  return lines;
}

}  // namespace platform::ctl
