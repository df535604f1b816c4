// A slow matcher written straight from the pattern rules, to check the real one against: it
// parses the pattern text itself and tries every choice of plain backtracking, without any
// shortcut. Shared by the unit tests and the fuzz target.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace magicref {

using Char = std::string;  // the bytes of one character

// Splits s into characters: valid UTF-8 sequences whole, every other byte alone.
inline std::vector<Char> Chars(const std::string& s) {
  std::vector<Char> out;
  for (size_t p = 0; p < s.size();) {
    const auto b = static_cast<unsigned char>(s[p]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len > 1) {
      uint32_t cp = b & (0x7F >> len);
      bool ok = p + len <= s.size();
      for (size_t k = 1; ok && k < len; k++) {
        const auto c = static_cast<unsigned char>(s[p + k]);
        ok = (c & 0xC0) == 0x80;
        cp = cp << 6 | (c & 0x3F);
      }
      const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
      if (!ok || cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) len = 1;
    } else {
      len = 1;
    }
    out.push_back(s.substr(p, len));
    p += len;
  }
  return out;
}

struct Element {
  enum Kind { kAny, kSet, kNotSet, kBegin, kEnd } kind;
  std::vector<Char> members;  // a written character is a set of one
  bool repeat = false;
};

struct Pattern {
  bool ok = false;
  std::vector<Element> elements;
};

// Bytes the character takes in the compiled code: an invalid byte takes two.
inline int CodeBytes(const Char& c) {
  return c.size() == 1 && static_cast<unsigned char>(c[0]) >= 0x80 ? 2 : static_cast<int>(c.size());
}

// The character at s[p], "\" escapes read; p moves past it.
inline Char ReadChar(const std::string& s, size_t& p) {
  if (s[p] == '\\' && p + 1 < s.size()) {
    p++;
    if (s[p] == 't') return p++, "\t";
    if (s[p] == 'f') return p++, "\f";
  }
  Char c = Chars(s.substr(p, 4))[0];
  p += c.size();
  return c;
}

inline bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

inline Pattern Parse(const std::string& s) {
  Pattern pat;
  int size = 1;  // the closing 0
  for (size_t p = 0; p < s.size();) {
    const char c = s[p];
    Element e{Element::kSet, {}, false};
    if (c == '?') {
      e.kind = Element::kAny, p++;
    } else if ((c == '<' || c == '%') && p == 0) {
      e.kind = Element::kBegin, p++;
    } else if ((c == '>' || c == '$') && p + 1 == s.size()) {
      e.kind = Element::kEnd, p++;
    } else if (c == '*') {
      e.kind = Element::kAny, e.repeat = true, p++;
    } else if (c == '@' && p > 0) {
      Element& last = pat.elements.back();
      if (last.kind == Element::kBegin || last.kind == Element::kEnd || last.repeat) return {};
      last.repeat = true, size++, p++;
      continue;
    } else if (c == '[') {
      p++;
      if (p < s.size() && s[p] == '~') e.kind = Element::kNotSet, p++;
      while (p < s.size() && s[p] != ']') {
        if (s[p] == '-' && IsAlnum(s[p - 1]) && p + 1 < s.size() && IsAlnum(s[p + 1]) && s[p - 1] < s[p + 1]) {
          for (char r = s[p - 1] + 1; r <= s[p + 1]; r++) e.members.push_back(Char(1, r));
          p += 2;
        } else {
          e.members.push_back(ReadChar(s, p));
        }
      }
      if (p == s.size()) return {};
      p++;
      size += 2;
      for (const Char& m : e.members) size += CodeBytes(m);
      pat.elements.push_back(e);
      continue;
    } else {
      e.members.push_back(ReadChar(s, p));
      size += 1 + CodeBytes(e.members[0]);
      pat.elements.push_back(e);
      continue;
    }
    size += e.repeat ? 2 : 1;
    pat.elements.push_back(e);
  }
  pat.ok = !pat.elements.empty() && size <= 256;
  return pat;
}

struct Result {
  bool found;  // a match start was found
  int ret;     // what MATCHLINE or REV_MATCHLINE gives
  uint32_t o, len;
};

struct TooCostly {};

class Matcher {
 public:
  Matcher(const Pattern& p, const std::string& text, bool exact, long budget = 2000000)
      : pat_(p), exact_(exact), budget_(budget) {
    for (const Char& c : Chars(text)) starts_.push_back(used_), chars_.push_back(Fold(c)), used_ += c.size();
    starts_.push_back(used_);
    for (Element& e : pat_.elements)
      for (Char& m : e.members) m = Fold(m);
  }

  // nullopt when trying every choice would take too long.
  std::optional<Result> Forward(uint32_t i, bool lastline) {
    try {
      for (size_t k = 0; k < starts_.size(); k++) {
        if (starts_[k] < i || (Begins() && (i != 0 || k > 0))) continue;
        if (long end = Try(0, k); end >= 0) {
          uint32_t s = starts_[k], len = static_cast<uint32_t>(end) - s;
          return Result{true, !(len == 0 && s == used_ && lastline), s, len};
        }
      }
      return Result{false, 0, 0, 0};
    } catch (TooCostly&) {
      return std::nullopt;
    }
  }

  std::optional<Result> Backward(int64_t n) {
    try {
      for (size_t k = starts_.size(); k-- > 0;) {
        if (static_cast<int64_t>(starts_[k]) > n || (Begins() && k > 0)) continue;
        if (long end = Try(0, k); end >= 0)
          return Result{true, 1, starts_[k], static_cast<uint32_t>(end) - starts_[k]};
      }
      return Result{false, 0, 0, 0};
    } catch (TooCostly&) {
      return std::nullopt;
    }
  }

 private:
  bool Begins() const { return pat_.elements[0].kind == Element::kBegin; }

  std::string Fold(std::string s) const {
    if (!exact_)
      for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  }

  // Does element e match the character with index k?
  bool One(const Element& e, size_t k) const {
    if (k >= chars_.size()) return false;
    if (e.kind == Element::kAny) return true;
    bool in = false;
    for (const Char& m : e.members) in = in || m == chars_[k];
    return e.kind == Element::kSet ? in : !in;
  }

  // The end offset of the first match, in backtracking order, of elements from e on at the
  // character with index k; -1 if there is none.
  long Try(size_t e, size_t k) {
    if (--budget_ < 0) throw TooCostly{};
    if (e == pat_.elements.size()) return long{starts_[k]};
    const Element& el = pat_.elements[e];
    if (el.kind == Element::kBegin) return k == 0 ? Try(e + 1, k) : -1;
    if (el.kind == Element::kEnd) return starts_[k] == used_ ? long{used_} : -1;
    if (!el.repeat) return One(el, k) ? Try(e + 1, k + 1) : -1;
    size_t n = 0;
    while (One(el, k + n)) n++;
    for (size_t m = n + 1; m-- > 0;)
      if (long end = Try(e + 1, k + m); end >= 0) return end;
    return -1;
  }

  Pattern pat_;  // its members folded like the text
  bool exact_;
  long budget_;
  std::vector<Char> chars_;  // folded when not exact
  std::vector<uint32_t> starts_;  // offset of every character, and the end of the line
  uint32_t used_ = 0;
};

}  // namespace magicref
