// The Program Manager's command language: "[Name(arg,...)]" one after another.
#include "platform/dde/progman.h"

namespace platform::progman {

namespace {

// The text is read from left to right by a cursor that only moves forward, and parse_commands
// drives it by the grammar: bracket, name, optional argument list, bracket. The result is all or
// nothing, so one bad command discards those before it. Text with nothing but blanks is well
// formed and yields an empty list.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

class Reader {
 public:
  explicit Reader(std::string_view t) : t_(t) {}
  bool done() const { return i_ >= t_.size(); }
  char peek() const { return done() ? '\0' : t_[i_]; }
  void skip_blanks() {
    while (!done() && blank(t_[i_])) ++i_;
  }
  bool take(char c) {
    // At the end peek gives a null character, which the text may also contain, so done tells the
    // two apart.
    if (peek() != c || done()) return false;
    ++i_;
    return true;
  }
  std::string name() {
    size_t start = i_;
    while (!done() && name_char(t_[i_])) ++i_;
    return std::string(t_.substr(start, i_ - start));
  }
  // One argument, up to (not including) the ',' or ')' after it.
  std::optional<std::string> arg() {
    skip_blanks();
    if (take('"')) {
      // There is no escape for a quote: the next one closes the argument, and the blanks inside
      // stay.
      size_t end = t_.find('"', i_);
      if (end == std::string_view::npos) return std::nullopt;
      std::string v(t_.substr(i_, end - i_));
      i_ = end + 1;
      skip_blanks();
      return v;
    }
    size_t start = i_;
    while (!done() && t_[i_] != ',' && t_[i_] != ')' && t_[i_] != '(' && t_[i_] != '[' &&
           t_[i_] != ']' && t_[i_] != '"')
      ++i_;
    size_t end = i_;
    while (end > start && blank(t_[end - 1])) --end;
    return std::string(t_.substr(start, end - start));
  }

 private:
  std::string_view t_;
  size_t i_ = 0;
};

}  // namespace

std::optional<std::vector<Command>> parse_commands(std::string_view text) {
  std::vector<Command> out;
  Reader r(text);
  for (;;) {
    r.skip_blanks();
    if (r.done()) return out;
    if (!r.take('[')) return std::nullopt;
    r.skip_blanks();
    Command c;
    c.name = r.name();
    if (c.name.empty()) return std::nullopt;
    r.skip_blanks();
    if (r.take('(')) {
      r.skip_blanks();
      if (!r.take(')')) {
        for (;;) {
          auto a = r.arg();
          if (!a) return std::nullopt;
          c.args.push_back(std::move(*a));
          // A comma promises another argument, so (a,) gives two, the second empty, while () gives
          // none.
          if (r.take(',')) continue;
          if (r.take(')')) break;
          return std::nullopt;
        }
      }
      r.skip_blanks();
    }
    if (!r.take(']')) return std::nullopt;
    out.push_back(std::move(c));
  }
}

}  // namespace platform::progman
