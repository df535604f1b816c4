// A buffer made from marked-up text, with one or two views on it, for the text model's tests.
// Marks: '|' the current cursor, '[' the current anchor (a marked block), '^' the other view's
// cursor, '@' the other view's anchor (a marked block there). Lines are split at '\n'.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kel/core/buffer.h"
#include "kel/core/line.h"
#include "kel/core/line_numbers.h"
#include "kel/core/memory.h"
#include "kel/core/utf8.h"
#include "kel/core/window.h"
#include "kel/kel.h"
#include "kel/screen/display.h"
#include "platform/backend/headless.h"

namespace model_test {

struct Mark {
  int line = -1;
  uint32_t off = 0;
};

class Model {
 public:
  explicit Model(const std::string& marked, bool readonly = false) {
    std::vector<std::string> lines(1);
    Mark cur, anchor, other, other_anchor;
    for (char c : marked) {
      Mark here{static_cast<int>(lines.size()) - 1, static_cast<uint32_t>(lines.back().size())};
      switch (c) {
        case '\n': lines.emplace_back(); break;
        case '|': cur = here; break;
        case '[': anchor = here; break;
        case '^': other = here; break;
        case '@': other_anchor = here; break;
        default: lines.back() += c;
      }
    }
    bp = BFIND();
    LINE* last = nullptr;
    for (const std::string& s : lines) {
      auto* lp = static_cast<LINE*>(XALLOC(bp, sizeof(LINE)));
      // Texts are exactly as long as their lines, so that the first insertion must grow them.
      lp->text = static_cast<char*>(XALLOC(bp, static_cast<uint32_t>(s.size())));
      if (!s.empty()) std::memcpy(lp->text, s.data(), s.size());
      lp->used = lp->size = static_cast<uint32_t>(s.size());
      lp->prevp = last;
      lp->nextp = nullptr;
      (last ? last->nextp : bp->firstp) = lp;
      last = lp;
    }
    if (readonly) bp->mode |= MODE_READONLY;
    me = MAKEVIEW(cur.line < 0 ? Mark{0, 0} : cur, anchor);
    if (other.line >= 0) you = MAKEVIEW(other, other_anchor);
    SETCURRENTWINDOW(me);
    NUMBER_ALL(bp);
    if (you) you->SETBLOCK();
  }
  ~Model() {
    delete you;
    delete me;  // the last view discards the buffer
    SETCURRENTWINDOW(nullptr);
    CURBP = nullptr;
  }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Every line in no run, as lines that were linked in and never asked for their number.
  void FORGET_NUMBERS() {
    for (LINE* lp = bp->firstp; lp; lp = lp->nextp) lp->nstamp = 0;
    bp->numbers.runs.clear();
    bp->numbers.grow = 0;
  }

  LINE* LINEAT(int n) const {
    LINE* lp = bp->firstp;
    while (n-- > 0 && lp) lp = lp->nextp;
    return lp;
  }

  // The buffer's text with the marks put back, checking the model's invariants on the way.
  std::string TEXT() {
    CHECK_INVARIANTS();
    std::string out;
    for (LINE* lp = bp->firstp; lp; lp = lp->nextp) {
      if (lp != bp->firstp) out += '\n';
      for (uint32_t o = 0; o <= lp->used; ++o) {
        if (me->marked && me->markp == lp && me->marko == o) out += '[';
        if (you && you->marked && you->markp == lp && you->marko == o) out += '@';
        if (you && you->dotp == lp && you->doto == o) out += '^';
        if (me->dotp == lp && me->doto == o) out += '|';
        if (o < lp->used) out += lp->text[o];
      }
    }
    return out;
  }

  BUFFER* bp = nullptr;
  Window* me = nullptr;
  Window* you = nullptr;

 private:
  Window* MAKEVIEW(Mark cursor, Mark anchor) {
    auto* w = new Window;
    w->bp = bp;
    ++bp->nwindows;
    w->linep = bp->firstp;
    w->dotp = LINEAT(cursor.line);
    w->doto = cursor.off;
    if (anchor.line >= 0) {
      w->markp = LINEAT(anchor.line);
      w->marko = anchor.off;
      w->marked = 1;
    } else {
      w->markp = w->dotp;
      w->marko = w->doto;
    }
    return w;
  }

  void CHECK_POSITION(const std::set<const LINE*>& lines, const LINE* lp, uint32_t o,
                      const char* what) {
    ASSERT_TRUE(lines.count(lp)) << what << " is not on a line of the buffer";
    ASSERT_LE(o, lp->used) << what << " lies beyond its line";
    // Positions stand on character starts.
    uint32_t at = 0;
    while (at < o) at = UTF8_NEXT(lp->text, lp->used, at);
    EXPECT_EQ(at, o) << what << " lies inside a character";
  }

  void CHECK_INVARIANTS() {
    std::set<const LINE*> lines;
    const LINE* prev = nullptr;
    uint32_t n = 0;
    for (LINE* lp = bp->firstp; lp; lp = lp->nextp, ++n) {
      ASSERT_EQ(lp->prevp, prev);
      ASSERT_LE(lp->used, lp->size);
      ASSERT_EQ(LINENUMBER(bp, lp), n) << "a line's number is not its place";
      lines.insert(lp);
      prev = lp;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(bp->nlines, lines.size()) << "nlines does not count the lines";
    // And back from the last line: every back link leads to a line of the buffer, ending at the
    // first one, with no line met twice.
    size_t back = 0;
    for (const LINE* lp = prev; lp; lp = lp->prevp) {
      ASSERT_TRUE(lines.count(lp)) << "a back link leads out of the buffer";
      ASSERT_LE(++back, lines.size()) << "the back links go round";
      if (!lp->prevp) {
        ASSERT_EQ(lp, bp->firstp) << "the back links end before the first line";
      }
    }
    EXPECT_EQ(back, lines.size());
    for (Window* w : {me, you}) {
      if (!w) continue;
      ASSERT_TRUE(lines.count(w->linep)) << "the top line is not a line of the buffer";
      CHECK_POSITION(lines, w->dotp, w->doto, "a cursor");
      CHECK_POSITION(lines, w->markp, w->marko, "an anchor");
      if (w->marked && w->startp) {
        CHECK_POSITION(lines, w->startp, w->starto, "a block start");
        CHECK_POSITION(lines, w->endp, w->endo, "a block end");
      }
    }
    // The other view's block moves with its anchor and cursor (the current view's is stale
    // after any change until it is set again).
    if (you && you->marked) {
      LINE *sp = you->startp, *ep = you->endp;
      uint32_t so = you->starto, eo = you->endo;
      you->SETBLOCK();
      EXPECT_TRUE(sp == you->startp && so == you->starto && ep == you->endp && eo == you->endo)
          << "the other view's block did not move with its text";
    }
  }
};

// Every test of the model runs with a headless screen, which counts beeps and records message
// boxes.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = &platform::use_headless(80, 25);
    saved_maxline = NMAXLINE;
  }
  void TearDown() override {
    NMAXLINE = saved_maxline;
    NXALLOCLEFT = -1;
    CONFIG = ConfigInfo{};
  }
  platform::HeadlessBackend* screen = nullptr;
  uint32_t saved_maxline = 0;
};

// A test's name from its case's name.
template <class P>
std::string CASENAME(const ::testing::TestParamInfo<P>& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

}  // namespace model_test
