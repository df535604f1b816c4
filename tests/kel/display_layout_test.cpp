// Display columns and the row formatter over tabs, wide and combining characters, controls and
// invalid bytes.
#include <algorithm>

#include "kel/screen/display.h"
#include "model_fixture.h"

namespace model_test {
namespace {

std::string tty_name(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : "\\x" + std::to_string(c);
  return out;
}

// One line of text as a buffer, with a view whose tab size is ts.
struct OneLine {
  OneLine(const std::string& text, int ts) : m(text) { m.bp->tabsize = static_cast<uint16_t>(ts); }
  Model m;
  LINE* lp() const { return m.bp->firstp; }
};

// The cells of the last formatted row, '|' between them; a wide character's right half is
// empty.
std::string CELLS() {
  const LINEBUFFER& lb = SZLINEBUFFER;
  std::string out;
  for (int c = 0; c < lb.ncells; ++c) {
    if (c) out += '|';
    out.append(lb.text + lb.at[c], lb.text + lb.at[c + 1]);
  }
  return out;
}

const char kWide[] = "\xE4\xB8\xAD";     // U+4E2D, 2 cells
const char kAcute[] = "\xCC\x81";        // U+0301 combining acute accent
const char kGrave[] = "\xCC\x80";        // U+0300
const char kTilde[] = "\xCC\x83";        // U+0303

struct ColCase {
  const char* name;
  std::string text;
  int tabsize;
  uint32_t offset, col;
};

void PrintTo(const ColCase& c, std::ostream* os) { *os << c.name; }

const ColCase kColCases[] = {
    {"tab only", "\t", 8, 1, 8},
    {"tab after two", "ab\tc", 4, 3, 4},
    {"after tab", "ab\tc", 4, 4, 5},
    {"tab of size one", "a\t\tb", 1, 3, 3},
    {"tab size sixteen", "x\t", 16, 2, 16},
    {"wide character", std::string(kWide) + "a", 8, 3, 2},
    {"after wide character", std::string(kWide) + "a", 8, 4, 3},
    {"tab after wide character", std::string("a") + kWide + "\t", 4, 5, 4},
    {"combining mark adds nothing", std::string("e") + kAcute + "x", 8, 3, 1},
    {"after combining mark", std::string("e") + kAcute + "x", 8, 4, 2},
    {"invalid byte one cell", "a\xFF" "b", 8, 2, 2},
    {"truncated sequence one cell a byte", "\xE4\xB8" "a", 8, 3, 3},
    {"control character one cell", "\x01\x7F", 8, 2, 2},
    {"offset past the end is the end", "ab", 8, 9, 2},
};

class Columns : public ModelTest, public ::testing::WithParamInterface<ColCase> {};

TEST_P(Columns, WhatcolCountsCells) {
  const ColCase& c = GetParam();
  OneLine l(c.text, c.tabsize);
  EXPECT_EQ(WHATCOL(l.m.me, l.lp(), c.offset), c.col);
}

INSTANTIATE_TEST_SUITE_P(Display, Columns, ::testing::ValuesIn(kColCases), CASENAME<ColCase>);

struct GoalCase {
  const char* name;
  std::string text;
  int tabsize;
  uint32_t goal, offset, col;
};

void PrintTo(const GoalCase& c, std::ostream* os) { *os << c.name; }

const GoalCase kGoalCases[] = {
    {"goal inside a tab lands after it", "a\tb", 8, 3, 2, 8},
    {"goal zero", "a\tb", 8, 0, 0, 0},
    {"goal on a character", "abc", 8, 2, 2, 2},
    {"goal past the end", "ab\t", 4, 40, 3, 4},
    {"goal on an empty line", "", 8, 5, 0, 0},
    {"goal inside a wide character lands after it", std::string(kWide) + kWide, 8, 1, 3, 2},
    {"goal after a wide character", std::string(kWide) + kWide, 8, 2, 3, 2},
    {"marks stay with their character", std::string("e") + kAcute + kGrave + "x", 8, 1, 5, 1},
    {"invalid bytes are one column each", "\xFF\xFE" "a", 8, 1, 1, 1},
};

class Goals : public ModelTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(Goals, XfindgoalPlacesTheCursor) {
  const GoalCase& c = GetParam();
  OneLine l(c.text, c.tabsize);
  FNOXUPDATE = 0;
  XFINDGOAL(c.goal);
  EXPECT_EQ(l.m.me->doto, c.offset);
  EXPECT_EQ(l.m.me->col, c.col);
  EXPECT_EQ(FNOXUPDATE, 1);
  // The column it leaves is the column of the place it chose.
  EXPECT_EQ(WHATCOL(l.m.me, l.lp(), l.m.me->doto), c.col);
}

INSTANTIATE_TEST_SUITE_P(Display, Goals, ::testing::ValuesIn(kGoalCases), CASENAME<GoalCase>);

struct RowCase {
  const char* name;
  std::string text;
  int tabsize, width;
  uint32_t leftcol;
  std::string cells;
  int nout;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

const RowCase kRowCases[] = {
    {"tab only", "\t", 8, 10, 0, " | | | | | | | | | ", 8},
    {"plain text padded", "ab", 8, 4, 0, "a|b| | ", 2},
    {"line shorter than leftcol", "abc", 8, 4, 16, " | | | ", 0},
    {"tab spanning leftcol", "ab\tcd", 8, 6, 4, " | | | |c|d", 6},
    {"tab at the right edge passes width", "abc\t", 8, 5, 0, "a|b|c| | ", 8},
    {"wide character", std::string(kWide) + "a", 8, 4, 0, std::string(kWide) + "||a| ", 3},
    {"wide character cut by the left edge", std::string("a") + kWide + "b", 8, 3, 2, " |b| ", 2},
    {"wide character cut by the right edge", std::string("ab") + kWide, 8, 3, 0, "a|b| ", 4},
    {"mark joins its cell", std::string("ab") + "e" + kAcute, 8, 3, 0,
     std::string("a|b|e") + kAcute, 3},
    {"mark on a wide character", std::string(kWide) + kAcute + "a", 8, 4, 0,
     std::string(kWide) + kAcute + "||a| ", 3},
    {"mark of a character cut off is dropped", std::string(kWide) + kAcute + "x", 8, 3, 1,
     " |x| ", 2},
    {"mark of a character left of leftcol is dropped", std::string("e") + kAcute + "x", 8, 2, 1,
     "x| ", 1},
    {"mark after a tab is dropped", std::string("\t") + kAcute + "x", 4, 6, 0, " | | | |x| ", 5},
    {"at most two marks a cell", std::string("e") + kAcute + kGrave + kTilde, 8, 2, 0,
     std::string("e") + kAcute + kGrave + "| ", 1},
    {"invalid byte in its code page, controls as they are", "\xFF\x01\x7F", 8, 4, 0,
     "\xC3\xBF|\x01|\x7F| ", 3},
    {"leftcol in the middle of text", "abcdefgh", 8, 3, 5, "f|g|h", 3},
};

class Rows : public ModelTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(Rows, FormatLineLaysOutCells) {
  const RowCase& c = GetParam();
  OneLine l(c.text, c.tabsize);
  int n = FORMAT_LINE(l.lp(), c.width, c.leftcol, c.tabsize);
  EXPECT_EQ(CELLS(), c.cells);
  EXPECT_EQ(n, c.nout);
  EXPECT_EQ(NOUT, c.nout);
}

INSTANTIATE_TEST_SUITE_P(Display, Rows, ::testing::ValuesIn(kRowCases), CASENAME<RowCase>);

TEST_F(ModelTest, FormatLineOfNoLineOrTooWide) {
  EXPECT_EQ(FORMAT_LINE(nullptr, 3, 0, 8), 0);
  EXPECT_EQ(CELLS(), " | | ");
  EXPECT_EQ(NOUT, 0);
  // The row buffer holds 1023 cells; a wider request is cut there.
  Model m(std::string(2000, 'x'));
  EXPECT_EQ(FORMAT_LINE(m.bp->firstp, 5000, 0, 8), 1023);
  EXPECT_EQ(SZLINEBUFFER.ncells, 1023);
  // The widest row of the widest characters still fits.
  std::string wide;
  for (int i = 0; i < 1200; ++i) wide += std::string("e") + kAcute + kGrave;
  Model w(wide);
  EXPECT_EQ(FORMAT_LINE(w.bp->firstp, 1023, 0, 8), 1023);
  EXPECT_EQ(SZLINEBUFFER.at[1023], 1023 * 5);
}

// Long runs of plain ASCII are counted in words of eight bytes: one other character at each
// place of a line, against a walk character by character; a row formatted from a column in the
// line shows the cells of the whole row from there.
TEST_F(ModelTest, ColumnsOfLongPlainRuns) {
  const std::string odd[] = {"\t", "\x7F", "\x01", "\x1F", " ", "~", kWide, kAcute, "\xFF", "\xC3\xA9"};
  for (const std::string& o : odd) {
    for (size_t at = 0; at < 18; ++at) {
      std::string text = std::string(at, 'a') + o + std::string(21, 'b');
      Model m(text);
      LINE* lp = m.bp->firstp;
      const std::string what = "odd " + tty_name(o) + " at " + std::to_string(at);
      uint32_t col = 0;
      for (uint32_t i = 0; i <= lp->used;) {
        ASSERT_EQ(WHATCOL(m.me, lp, i), col) << what << ", offset " << i;
        if (i == lp->used) break;
        col = NEXTCOLUMN(col, lp, &i, 8);
      }
      const int n = FORMAT_LINE(lp, 200, 0, 8);
      std::vector<std::string> whole;
      for (int c = 0; c < n; ++c)
        whole.emplace_back(SZLINEBUFFER.text + SZLINEBUFFER.at[c], SZLINEBUFFER.text + SZLINEBUFFER.at[c + 1]);
      for (int left = 0; left + 5 <= n; ++left) {
        if (whole[static_cast<size_t>(left)].empty()) continue;  // the right half of a wide one
        FORMAT_LINE(lp, 5, static_cast<uint32_t>(left), 8);
        ASSERT_GE(SZLINEBUFFER.ncells, 5) << what << ", from " << left;
        // A wide character cut at the row's end shows blank.
        const bool cut = left + 5 < n && whole[static_cast<size_t>(left + 5)].empty();
        for (int c = 0; c < (cut ? 4 : 5); ++c)
          EXPECT_EQ(std::string(SZLINEBUFFER.text + SZLINEBUFFER.at[c], SZLINEBUFFER.text + SZLINEBUFFER.at[c + 1]),
                    whole[static_cast<size_t>(left + c)])
              << what << ", from " << left << ", cell " << c;
      }
    }
  }
}

// Every column from 0 to the end of a mixed line, in either code page: the row formatter puts
// exactly the characters that WHATCOL places in a window at the cells it says, a byte that is
// not UTF-8 as its code page's character.
TEST_F(ModelTest, FormatLineAgreesWithWhatcol) {
  std::string text = std::string("a\tb") + kWide + "c" + kAcute + "\xFF" + "\t" + kWide +
                     "d\xE4\xB8" "\xC3\xA9\x80";
  Model m(text);
  m.bp->tabsize = 4;
  LINE* lp = m.bp->firstp;
  uint32_t end = WHATCOL(m.me, lp, lp->used);
  for (int page : {1252, 437}) {
    NCODEPAGE = page;
    for (uint32_t left = 0; left <= end; ++left) {
      FORMAT_LINE(lp, 3, left, 4);
      for (uint32_t o = 0; o < lp->used;) {
        char32_t ch;
        uint32_t next = o + UTF8_DECODE(lp->text, lp->used, o, &ch);
        uint32_t col = WHATCOL(m.me, lp, o), after = WHATCOL(m.me, lp, next);
        auto b = static_cast<unsigned char>(lp->text[o]);
        if (after > col && col >= left && after <= left + 3 && b != '\t') {
          int cell = static_cast<int>(col - left);
          std::string got(SZLINEBUFFER.text + SZLINEBUFFER.at[cell],
                          SZLINEBUFFER.text + SZLINEBUFFER.at[cell + 1]);
          std::string want = text.substr(o, next - o);
          if (ch == INVALIDCHAR) {
            char cp[4];
            want.assign(cp, static_cast<size_t>(CODEPAGECHAR_UTF8(b, cp)));
          }
          EXPECT_EQ(got.substr(0, want.size()), want)
              << "code page " << page << ", leftcol " << left << ", offset " << o;
        }
        o = next;
      }
    }
  }
  NCODEPAGE = 1252;
}

struct CodePageCase {
  const char* name;
  std::string bytes;
  std::string cp1252, cp437;  // the cells, '|' between them
};

void PrintTo(const CodePageCase& c, std::ostream* os) { *os << c.name; }

const CodePageCase kCodePageCases[] = {
    {"first byte past ASCII", "\x80", "€", "Ç"},
    {"undefined in 1252", "\x81\x8D\x8F\x90\x9D", "\uFFFD|\uFFFD|\uFFFD|\uFFFD|\uFFFD", "ü|ì|Å|É|¥"},
    {"last byte of the upper controls", "\x9F", "Ÿ", "ƒ"},
    {"quotes and dashes", "\x93\x94\x96\x97", "“|”|–|—", "ô|ö|û|ù"},
    {"no-break space and degree", "\xA0\xB0", "\u00A0|°", "á|░"},
    {"box drawing", "\xC9\xCD\xCD", "É|Í|Í", "╔|═|═"},
    {"last byte", "\xFF", "ÿ", "\u00A0"},
    {"a truncated sequence byte by byte", "\xE4\xB8" "a", "ä|¸|a", "Σ|╕|a"},
    {"an overlong encoding", "\xC0\x80", "À|€", "└|Ç"},
    {"an encoded surrogate", "\xED\xA0\x80", "í|\u00A0|€", "φ|á|Ç"},
    {"a lone continuation byte", "x\xBFy", "x|¿|y", "x|┐|y"},
    {"valid UTF-8 is left alone", "\xC3\xA9\xE2\x82\xAC", "é|€", "é|€"},
    {"controls keep their own bytes", "\x01\x1B\x7F", "\x01|\x1B|\x7F", "\x01|\x1B|\x7F"},
    {"a mark joins the byte's character", "\xFF\xCC\x81", "ÿ\xCC\x81", "\u00A0\xCC\x81"},
};

class CodePages : public ModelTest, public ::testing::WithParamInterface<CodePageCase> {};

// Each byte that is not UTF-8 takes one cell, drawn as the character it stands for in the
// document font's code page.
TEST_P(CodePages, BytesThatAreNotUtf8ShowInTheFontsCodePage) {
  const CodePageCase& c = GetParam();
  OneLine l(c.bytes, 8);
  int cells = static_cast<int>(std::count(c.cp1252.begin(), c.cp1252.end(), '|')) + 1;
  for (int page : {1252, 437}) {
    NCODEPAGE = page;
    EXPECT_EQ(FORMAT_LINE(l.lp(), cells, 0, 8), cells) << page;
    EXPECT_EQ(CELLS(), page == 437 ? c.cp437 : c.cp1252) << page;
    EXPECT_EQ(WHATCOL(l.m.me, l.lp(), l.lp()->used), static_cast<uint32_t>(cells)) << page;
  }
  NCODEPAGE = 1252;
}

INSTANTIATE_TEST_SUITE_P(Display, CodePages, ::testing::ValuesIn(kCodePageCases),
                         CASENAME<CodePageCase>);

}  // namespace
}  // namespace model_test
