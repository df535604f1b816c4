// Autosave: the triggers, the file and its header, the deletions, failures that keep the last
// good copy, the end of the session under the editor, and the offer of left-over files.
#include <sys/file.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "kel/core/line.h"
#include "kel/files/autosave.h"
#include "kel/files/autosave_recover.h"
#include "kel/files/file_save.h"
#include "kel/files/file_write.h"
#include "kel/options/status.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

std::string CONTENT(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The text of a buffer, each line with a line feed.
std::string TEXT(const BUFFER* b) {
  std::string s;
  for (const LINE* lp = b->firstp; lp; lp = lp->nextp) s.append(lp->text, lp->used) += '\n';
  return s;
}

// The text of an autosave file after its header line.
std::string BODY(const std::string& path) {
  std::string s = CONTENT(path);
  size_t end = s.find_first_of("\r\n");
  if (end == std::string::npos) return "";
  return s.substr(end + (s.compare(end, 2, "\r\n") == 0 ? 2 : 1));
}

class AutosaveTest : public EditorTest {
 protected:
  void TearDown() override {
    SAVESYS = SYSTEMCALLS;
    EditorTest::TearDown();
  }
  // The autosave files in the editor's home, by name.
  std::vector<std::string> SAVED() const {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir / "home")) {
      std::string n = e.path().filename();
      if (n != "kel.ini" && n != "kel.sock" && n.rfind("kel.", 0) != 0) v.push_back(e.path().string());
    }
    std::sort(v.begin(), v.end());
    return v;
  }
  static Window* VIEW(const std::string& path) {
    for (Window* w = Window::wheadp; w; w = w->wnextp)
      if (w->bp && w->bp->fname == path) return w;
    return nullptr;
  }
  void FOCUS(Window* w) {
    SendMessage(HWNDCLIENT, WM_MDIACTIVATE, w->hwnd, 0);
    SetFocus(w->hwnd);
    RUN();
  }
};

// With asnchanges 10 the tenth change autosaves; the buffer stays modified.
TEST_F(AutosaveTest, TheTenthChangeAutosaves) {
  std::string a = WRITE("a.c", "text\n");
  START({a});
  CONFIG.asnchanges = 10;
  hb->type("123456789");
  RUN();
  EXPECT_TRUE(SAVED().empty());
  hb->type("0");
  RUN();
  ASSERT_EQ(SAVED().size(), 1u);
  EXPECT_EQ(SAVED()[0], CURBP->asname);
  EXPECT_EQ(BODY(CURBP->asname), "1234567890text\n");
  EXPECT_EQ(CURBP->flags & BF_MODIFIED, BF_MODIFIED);
  EXPECT_EQ(CURBP->nchanges, 0);
  EXPECT_EQ(CONTENT(a), "text\n") << "the user's file is never touched";
  EXPECT_TRUE(SZSTATUS.empty()) << "\"Autosaving...\" is cleared again";
}

// With an interval, the frame's timer autosaves each buffer changed longer ago than that.
TEST_F(AutosaveTest, TheIntervalAutosavesOnTheTimer) {
  std::string a = WRITE("a.c", "a\n"), b = WRITE("b.c", "b\n");
  START({a, b});
  CONFIG.asinterval = 25000;
  FOCUS(VIEW(a));
  hb->type("x");
  RUN();
  FOCUS(VIEW(b));
  hb->wait(20000);  // two ticks of the timer, neither long enough after the change
  RUN();
  EXPECT_TRUE(SAVED().empty());
  hb->wait(10000);
  RUN();
  ASSERT_EQ(SAVED().size(), 1u) << "only the changed buffer, though another view has the focus";
  EXPECT_EQ(BODY(VIEW(a)->bp->asname), "xa\n");
  EXPECT_TRUE(VIEW(b)->bp->asname.empty());
}

TEST_F(AutosaveTest, BothTriggersOffWriteNothing) {
  std::string a = WRITE("a.c", "a\n");
  START({a});
  hb->type(std::string(300, 'x'));
  hb->wait(600000);
  RUN();
  EXPECT_TRUE(SAVED().empty());
}

// The header names the file (or UNTITLED) and the time; the text follows with the buffer's own
// line ends, and the header's line end is the same. The file is the user's alone.
TEST_F(AutosaveTest, TheFileIsHeadedAndEndsItsLinesAsTheBuffer) {
  struct Row {
    const char* file;  // null: an untitled buffer
    const char* bytes;
    const char* end;
  };
  const Row rows[] = {{"lf.c", "a\nb\n", "\n"}, {"crlf.c", "a\r\nb\r\n", "\r\n"}, {"cr.c", "a\rb\r", "\r"}, {nullptr, "", "\n"}};
  START();
  for (const Row& r : rows) {
    if (r.file) {
      ASSERT_TRUE(ADDFILE(WRITE(r.file, r.bytes).c_str(), 0, 0, 1));
    } else {
      NEW_FILE();
      INSERTTEXT("a", 1);
      INSERTCR();
      INSERTTEXT("b", 1);
    }
    AUTOSAVE(CURBP);
    ASSERT_FALSE(CURBP->asname.empty());
    std::string name = r.file ? PATH(r.file) : "UNTITLED";
    std::string want = "/* AUTOSAVE " + name + " " + GET_STAMP() + " */" + r.end + "a" + r.end + "b" + r.end;
    EXPECT_EQ(CONTENT(CURBP->asname), want) << name;
    struct stat st{};
    ASSERT_EQ(::stat(CURBP->asname.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    std::string base = std::filesystem::path(CURBP->asname).filename();
    EXPECT_EQ(base[0], '~');
    EXPECT_LE(base.size(), 12u);
  }
}

// Saving deletes the file and the next autosave takes a new name; closing the last view of a
// modified buffer without saving deletes it too.
TEST_F(AutosaveTest, SavingAndClosingDeleteTheFile) {
  std::string a = WRITE("a.c", "a\n"), b = WRITE("b.c", "b\n");
  START({a, b});
  Window* wa = VIEW(a);
  FOCUS(wa);
  INSERTTEXT("x", 1);
  AUTOSAVE(wa->bp);
  std::string first = wa->bp->asname;
  ASSERT_TRUE(std::filesystem::exists(first));
  SAVE_FILE();
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_TRUE(wa->bp->asname.empty());
  INSERTTEXT("y", 1);
  hb->wait(5);
  RUN();
  AUTOSAVE(wa->bp);
  EXPECT_NE(wa->bp->asname, first);
  EXPECT_TRUE(std::filesystem::exists(wa->bp->asname));

  Window* wb = VIEW(b);
  FOCUS(wb);
  INSERTTEXT("x", 1);
  AUTOSAVE(wb->bp);
  std::string closed = wb->bp->asname;
  ASSERT_TRUE(std::filesystem::exists(closed));
  hb->answer(IDNO);
  SendMessage(wb->hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(std::filesystem::exists(closed));
  EXPECT_EQ(SAVED().size(), 1u);
}

// Two buffers autosaved in the same millisecond: a name whose file exists is skipped.
TEST_F(AutosaveTest, TwoBuffersInOneMillisecondGetTwoNames) {
  std::string a = WRITE("a.c", "a\n"), b = WRITE("b.c", "b\n");
  START({a, b});
  AUTOSAVE(VIEW(a)->bp);
  AUTOSAVE(VIEW(b)->bp);
  ASSERT_EQ(SAVED().size(), 2u);
  EXPECT_NE(VIEW(a)->bp->asname, VIEW(b)->bp->asname);
  EXPECT_EQ(BODY(VIEW(a)->bp->asname), "a\n");
  EXPECT_EQ(BODY(VIEW(b)->bp->asname), "b\n");
}

// A write that fails keeps the last good autosave whole and leaves nothing else behind; the
// counters start again all the same.
TEST_F(AutosaveTest, AFailedWriteKeepsTheOldAutosaveWhole) {
  std::string a = WRITE("a.c", "a\n");
  START({a});
  INSERTTEXT("1", 1);
  AUTOSAVE(CURBP);
  std::string name = CURBP->asname, good = CONTENT(name);
  struct Fault {
    const char* what;
    void (*inject)();
    const char* report;
  };
  const Fault faults[] = {
      {"write", [] { SAVESYS.write = [](int, const void*, size_t n) -> ssize_t { errno = ENOSPC; return n > 1 ? static_cast<ssize_t>(n / 2) : -1; }; }, "Disk full"},
      {"flush", [] { SAVESYS.fsync = [](int) { errno = EIO; return -1; }; }, "Error closing output file"},
      {"rename", [] { SAVESYS.rename = [](const char*, const char*) { errno = EIO; return -1; }; }, "Error creating autosave file"},
      {"create", [] { SAVESYS.open = [](const char*, int, mode_t) { errno = EACCES; return -1; }; }, "Error creating autosave file"},
  };
  for (const Fault& f : faults) {
    INSERTTEXT("2", 1);
    CURBP->nchanges = 7;
    hb->message_boxes.clear();
    hb->answer(IDOK);
    f.inject();
    AUTOSAVE(CURBP);
    SAVESYS = SYSTEMCALLS;
    EXPECT_EQ(CONTENT(name), good) << f.what;
    EXPECT_EQ(SAVED(), std::vector<std::string>{name}) << f.what;
    EXPECT_EQ(BOXES(), std::vector<std::string>{f.report}) << f.what;
    EXPECT_EQ(CURBP->nchanges, 0) << f.what;
    EXPECT_EQ(CURBP->asname, name) << f.what << ": the next autosave tries the same name";
  }
  EXPECT_EQ(CONTENT(a), "a\n");
}

// The terminal goes away: every modified buffer is autosaved, whatever the settings, and the
// files are kept. The next start offers them, and Yes shows the texts exactly as typed.
TEST_F(AutosaveTest, NothingTypedIsLostWhenTheTerminalGoes) {
  std::string a = WRITE("a.c", "a\n"), b = WRITE("b.c", "b\r\n"), c = WRITE("c.c", "c\n");
  START({a, b, c});
  FOCUS(VIEW(a));
  hb->type("typed into a  ");
  RUN();
  FOCUS(VIEW(b));
  hb->type("into b");
  hb->key("Enter");
  RUN();
  NEW_FILE();
  hb->type("untitled");
  RUN();
  CONFIG.striptrailing = 1;  // written with the settings; not for autosaved text
  hb->hangup();
  MESSAGELOOP();
  EXPECT_FALSE(IsWindow(HWNDFRAME));
  EXPECT_EQ(CONTENT(a), "a\n");
  EXPECT_EQ(CONTENT(b), "b\r\n");
  ASSERT_EQ(SAVED().size(), 3u) << "c.c was not changed";

  RESTART({}, {IDYES});
  EXPECT_EQ(CONFIG.striptrailing, 1);
  ASSERT_EQ(BOXES().size(), 1u);
  EXPECT_NE(BOXES()[0].find(a), std::string::npos);
  EXPECT_NE(BOXES()[0].find("UNTITLED"), std::string::npos);
  std::vector<std::string> titles = TITLES();
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{a, b, "Untitled-1"}));
  ASSERT_TRUE(VIEW(a) && VIEW(b));
  EXPECT_EQ(TEXT(VIEW(a)->bp), "typed into a  a\n");
  EXPECT_EQ(TEXT(VIEW(b)->bp), "into b\nb\n");
  EXPECT_EQ(VIEW(b)->bp->lineend, LINEEND_CRLF);
  for (Window* w = Window::wheadp; w; w = w->wnextp) EXPECT_EQ(w->bp->flags & BF_MODIFIED, BF_MODIFIED);
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    if (w->bp->fname.empty()) {
      EXPECT_EQ(TEXT(w->bp), "untitled\n");
    }
  }

  // Saved, the text goes to its file and the autosave file goes.
  FOCUS(VIEW(b));
  std::string kept = CURBP->asname;
  SAVE_FILE();
  EXPECT_EQ(CONTENT(b), "into b\r\nb\r\n");
  EXPECT_FALSE(std::filesystem::exists(kept));
  EXPECT_EQ(SAVED().size(), 2u);
}

// The answers: No keeps the files for later, Cancel deletes them once the second question is
// answered Yes.
struct OfferAnswers {
  const char* name;
  std::vector<int> answers;
  size_t left, views;
};

void PrintTo(const OfferAnswers& a, std::ostream* os) { *os << a.name; }

class AnswersToTheOffer : public AutosaveTest, public ::testing::WithParamInterface<OfferAnswers> {};

TEST_P(AnswersToTheOffer, KeepOrDeleteTheFiles) {
  const OfferAnswers& r = GetParam();
  WRITE("home/~1.sav", "/* AUTOSAVE UNTITLED 12-21-26 6:50am */\nleft\n");
  WRITE("home/~22.sav", "/* AUTOSAVE " + PATH("x.c") + " 12-21-26 6:51am */\nover\n");
  RESTART({}, r.answers);
  EXPECT_EQ(SAVED().size(), r.left);
  EXPECT_EQ(TITLES(), std::vector<std::string>{"Untitled-1"});
  EXPECT_EQ(static_cast<size_t>(Window::nCount), r.views);
  EXPECT_EQ(BOXES().size(), r.answers.size());
}

INSTANTIATE_TEST_SUITE_P(Autosave, AnswersToTheOffer,
                         ::testing::Values(OfferAnswers{"no", {IDNO}, 2, 1},
                                           OfferAnswers{"cancel_yes", {IDCANCEL, IDYES}, 0, 1},
                                           OfferAnswers{"cancel_no", {IDCANCEL, IDNO}, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file a running copy holds is its own and is not offered; an empty file of the name held
// nothing and goes; a file that is not an autosave file is left alone.
TEST_F(AutosaveTest, OnlyTheFilesOfCopiesThatEndedAreOffered) {
  std::string mine = WRITE("home/~5.sav", "/* AUTOSAVE UNTITLED 12-21-26 6:50am */\nrunning\n");
  std::string left = WRITE("home/~6.sav", "/* AUTOSAVE UNTITLED 12-21-26 6:50am */\nleft\n");
  std::string empty = WRITE("home/~7.sav", "");
  std::string other = WRITE("home/~8.sav", "not an autosave file\n");
  std::string named = WRITE("home/~notdigits.sav", "/* AUTOSAVE UNTITLED 12-21-26 6:50am */\nx\n");
  int held = ::open(mine.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  RESTART({}, {IDYES});
  ::close(held);
  ASSERT_EQ(BOXES().size(), 1u);
  ASSERT_EQ(Window::nCount, 1);
  EXPECT_EQ(TEXT(CURBP), "left\n");
  EXPECT_EQ(CURBP->asname, left);
  EXPECT_TRUE(std::filesystem::exists(mine));
  EXPECT_FALSE(std::filesystem::exists(empty));
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_TRUE(std::filesystem::exists(named));
}

// A running copy keeps the files it made locked, through every autosave.
TEST_F(AutosaveTest, ACopyKeepsItsOwnFilesLocked) {
  std::string a = WRITE("a.c", "a\n");
  START({a});
  INSERTTEXT("1", 1);
  AUTOSAVE(CURBP);
  for (int round = 0; round < 2; ++round) {
    int fd = ::open(CURBP->asname.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << round;
    ::close(fd);
    EXPECT_TRUE(FIND_LEFTOVERS().empty()) << round;
    AUTOSAVE(CURBP);
  }
}

// The end of the session without a terminal to ask (also after a fatal error): no message is
// shown, even when a write fails.
TEST_F(AutosaveTest, TheEndingAutosaveAsksNothing) {
  std::string a = WRITE("a.c", "a\n"), b = WRITE("b.c", "b\n");
  START({a, b});
  VIEW(a)->bp->flags |= BF_MODIFIED;
  AUTOSAVE_ENDING();
  EXPECT_EQ(SAVED().size(), 1u) << "only the modified buffer";
  SAVESYS.write = [](int, const void*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  AUTOSAVE_ENDING();
  SAVESYS = SYSTEMCALLS;
  EXPECT_TRUE(hb->message_boxes.empty());
  EXPECT_EQ(BODY(VIEW(a)->bp->asname), "a\n");
}

TEST(AutosaveHeader, IsReadBack) {
  struct Row {
    const char* line;
    bool ok;
    const char* fname;
    const char* stamp;
  };
  const Row rows[] = {
      {"/* AUTOSAVE /src/a.c 12-21-26 6:50am */", true, "/src/a.c", "12-21-26 6:50am"},
      {"/* AUTOSAVE /my files/a b.c 01-02-03 12:05pm */", true, "/my files/a b.c", "01-02-03 12:05pm"},
      {"/* AUTOSAVE UNTITLED 12-21-26 6:50am */", true, "", "12-21-26 6:50am"},
      {"/* AUTOSAVE 12-21-26 6:50am */", false, "", ""},
      {"/* AUTOSAVE relative.c 12-21-26 6:50am */", false, "", ""},
      {"/* AUTOSAVE /a.c 12-21-26 6:50am", false, "", ""},
      {"int main() {}", false, "", ""},
      {"", false, "", ""},
  };
  for (const Row& r : rows) {
    std::string fname, stamp;
    ASSERT_EQ(PARSE_AUTOSAVE_HEADER(r.line, fname, stamp), r.ok) << r.line;
    if (!r.ok) continue;
    EXPECT_EQ(fname, r.fname) << r.line;
    EXPECT_EQ(stamp, r.stamp) << r.line;
  }
}

}  // namespace
}  // namespace startup_test
