// The page loop on the TEXT printer (80 by 66 cells, 6 lines and 10 columns to the inch):
// which lines go to which page, where the header and footer stand, how lines are cut.
#include <cstring>
#include <regex>

#include "kel/core/line.h"
#include "kel/core/startup.h"
#include "model_fixture.h"
#include "print_fixture.h"

namespace startup_test {
namespace {

constexpr uint16_t LINE_TWIPS = 240, COLUMN_TWIPS = 144;

std::vector<std::string> NUMBERED(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("line " + std::to_string(i));
  return v;
}

struct PageCase {
  const char* name;
  std::vector<std::string> lines;
  int top, bottom, left, right;  // in lines and columns
  // The text rows of each page, blanks at their ends dropped.
  std::vector<std::vector<std::string>> pages;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> FROM(int first, int last) {
  std::vector<std::string> v;
  for (int i = first; i <= last; ++i) v.push_back("line " + std::to_string(i));
  return v;
}

const PageCase kPages[] = {
    {"one empty line", {""}, 3, 3, 0, 0, {{}}},
    {"one line", {"only"}, 3, 3, 0, 0, {{"only"}}},
    {"a page less one line", NUMBERED(59), 3, 3, 0, 0, {FROM(1, 59)}},
    {"exactly one page", NUMBERED(60), 3, 3, 0, 0, {FROM(1, 60)}},
    {"one line more", NUMBERED(61), 3, 3, 0, 0, {FROM(1, 60), FROM(61, 61)}},
    {"exactly two pages", NUMBERED(120), 3, 3, 0, 0, {FROM(1, 60), FROM(61, 120)}},
    {"a short page", NUMBERED(25), 20, 36, 0, 0, {FROM(1, 10), FROM(11, 20), FROM(21, 25)}},
    {"no room for a line", NUMBERED(3), 33, 33, 0, 0, {FROM(1, 1), FROM(2, 2), FROM(3, 3)}},
    {"a form feed within a line", {"a", "b\fc", "d"}, 3, 3, 0, 0, {{"a"}, {"bc", "d"}}},
    {"a form feed alone", {"a", "\f", "b"}, 3, 3, 0, 0, {{"a"}, {"", "b"}}},
    {"a form feed on the first line", {"\fa", "b"}, 3, 3, 0, 0, {{"a", "b"}}},
    // The lone form feed takes its line: the next one is no longer on the page's first.
    {"two form feeds in a row", {"a", "\f", "\fb"}, 3, 3, 0, 0, {{"a"}, {""}, {"b"}}},
    {"only the first form feed of a line", {"a", "b\fc\fd"}, 3, 3, 0, 0, {{"a"}, {"bc\xE2\x90\x8C" "d"}}},
    {"a form feed after a full page", NUMBERED(60) + std::vector<std::string>{"\fnext"}, 3, 3, 0, 0,
     {FROM(1, 60), {"next"}}},
    {"a line cut at the page's width", {std::string(100, 'x')}, 3, 3, 0, 0, {{std::string(80, 'x')}}},
    {"a line cut at the right margin", {std::string(100, 'y')}, 3, 3, 10, 15, {{std::string(10, ' ') + std::string(55, 'y')}}},
    {"wide characters are cut whole", {std::string("ab") + "\xE6\x96\x87\xE6\x96\x87\xE6\x96\x87"}, 3, 3, 0, 75,
     {{"ab\xE6\x96\x87"}}},
    {"tabs expanded", {"a\tb", "\tc"}, 3, 3, 0, 0, {{"a       b", "        c"}}},
    {"no margins at all", {"a", "b"}, 0, 0, 0, 0, {{"a", "b"}}},
    {"a top margin of one line: the header on the top edge", {"a", "b"}, 1, 3, 0, 0, {{"a", "b"}}},
};

class PageLoop : public PrintTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageLoop, LinesHeadersAndFootersOnTheirPages) {
  const PageCase& c = GetParam();
  OPEN(c.lines);
  if (c.top == 0) CONFIG.prheader.clear();  // else the text would start below it
  if (c.bottom == 0) CONFIG.prfooter.clear();
  CONFIG.prtop = static_cast<uint16_t>(c.top * LINE_TWIPS);
  CONFIG.prbottom = static_cast<uint16_t>(c.bottom * LINE_TWIPS);
  CONFIG.prleft = static_cast<uint16_t>(c.left * COLUMN_TWIPS);
  CONFIG.prright = static_cast<uint16_t>(c.right * COLUMN_TWIPS);
  PRINT();
  EXPECT_TRUE(BOXES().empty());
  auto pages = PAGES();
  ASSERT_EQ(pages.size(), c.pages.size());
  const int headery = std::max(0, (c.top - 1) / 2);
  const int footery = std::min(65, 66 - c.bottom / 2);
  for (size_t p = 0; p < pages.size(); ++p) {
    std::vector<std::string> rows = pages[p];
    rows.resize(66);
    const std::string n = std::to_string(p + 1);
    if (!CONFIG.prheader.empty()) {
      EXPECT_EQ(rows[static_cast<size_t>(headery)], std::string((80 - 1 - n.size()) / 2, ' ') + "H" + n) << "page " << n;
      rows[static_cast<size_t>(headery)].clear();
    }
    if (!CONFIG.prfooter.empty()) {
      EXPECT_EQ(rows[static_cast<size_t>(footery)], std::string((80 - 1 - n.size()) / 2, ' ') + "F" + n) << "page " << n;
      rows[static_cast<size_t>(footery)].clear();
    }
    // Without room for a line, each page takes one.
    const int end = std::min(66, std::max(66 - c.bottom, c.top + 1));
    std::vector<std::string> text(rows.begin() + c.top, rows.begin() + end);
    while (!text.empty() && text.back().empty()) text.pop_back();
    std::vector<std::string> want = c.pages[p];
    while (!want.empty() && want.back().empty()) want.pop_back();
    EXPECT_EQ(text, want) << "page " << n;
    for (size_t r = 0; r < 66; ++r) {
      if (r < static_cast<size_t>(c.top) || r >= static_cast<size_t>(end)) {
        EXPECT_EQ(rows[r], "") << "page " << n << " row " << r << " lies in a margin";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Print, PageLoop, ::testing::ValuesIn(kPages), model_test::CASENAME<PageCase>);

// At 720 pixels to the inch a margin's pixels times its twips is far beyond 16 bits.
TEST_F(PrintTest, MarginsOnAFinePageAreReckonedWithoutOverflow) {
  struct Case {
    uint16_t top, bottom, left, right;  // twips
    int32_t pixels[4];
  } cases[] = {
      {1440, 32767, 720, 0, {720, 16383, 360, 0}},
      {32767, 1440, 32767, 720, {16383, 720, 16383, 360}},
  };
  OPEN({"a"}, "PDF,PDF,FILE:");
  CONFIG.prheader.clear();  // else the top margin grows to hold it
  CONFIG.prfooter.clear();
  for (const Case& c : cases) {
    CONFIG.prtop = c.top;
    CONFIG.prbottom = c.bottom;
    CONFIG.prleft = c.left;
    CONFIG.prright = c.right;
    HPR = CREATEPRINTERDC(HMEMPS1);
    ASSERT_TRUE(HPR);
    ASSERT_EQ(GetDeviceCaps(HPR, LOGPIXELSY), 720);
    MEASURE_PAGE();
    DeleteDC(HPR);
    HPR = 0;
    const int32_t got[4] = {JOB.TOPMARGIN, JOB.BOTTOMMARGIN, JOB.LEFTMARGIN, JOB.RIGHTMARGIN};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], c.pixels[i]) << "margin " << i << " of " << c.top;
  }
}

TEST_F(PrintTest, AHeaderWiderThanThePageStartsAtTheLeftMargin) {
  OPEN({"text"});
  CONFIG.prleft = 4 * COLUMN_TWIPS;
  CONFIG.prheader = std::string(90, 'h');
  CONFIG.prfooter = "%f";
  PRINT();
  auto pages = PAGES();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0][1], std::string(4, ' ') + std::string(76, 'h'));
  // The footer, the file's full name, is centred while it fits.
  std::string name = PATH("doc.txt");
  ASSERT_LT(name.size(), 80u);
  EXPECT_EQ(pages[0][64], "") << "the footer stands in the middle of the bottom margin";
  EXPECT_EQ(pages[0][65], std::string((80 - name.size()) / 2, ' ') + name);
}

TEST_F(PrintTest, ASmallBottomMarginKeepsTheFooterOnThePage) {
  for (uint16_t bottom : {0, 100, 239, 240, 480}) {
    OPEN({"text"});
    CONFIG.prbottom = bottom;
    PRINT();
    auto pages = PAGES();
    ASSERT_EQ(pages.size(), 1u) << bottom;
    ASSERT_GE(pages[0].size(), 65u) << "the footer was not printed with a bottom margin of " << bottom;
    EXPECT_EQ(pages[0].back(), std::string(39, ' ') + "F1") << bottom;
    AGAIN();
  }
}

// With margins narrower than a line the header and footer still take rows of their own: no text
// line is printed under them.
TEST_F(PrintTest, MarginsSmallerThanALineKeepTheTextClearOfHeaderAndFooter) {
  struct Case {
    uint16_t top, bottom;  // twips
    int headery, footery, first, last;  // rows
  } cases[] = {
      {0, 0, 0, 65, 1, 64},
      {100, 100, 0, 65, 1, 64},
      {0, 720, 0, 65, 1, 62},     // only the header lacks room
      {720, 0, 1, 65, 3, 64},     // only the footer lacks room
      {240, 240, 0, 65, 1, 64},   // a line each: the Part's own layout
  };
  for (const Case& c : cases) {
    OPEN(NUMBERED(150));
    CONFIG.prtop = c.top;
    CONFIG.prbottom = c.bottom;
    PRINT();
    auto pages = PAGES();
    std::vector<std::string> printed;
    for (size_t p = 0; p < pages.size(); ++p) {
      std::vector<std::string> rows = pages[p];
      rows.resize(66);
      const std::string n = std::to_string(p + 1);
      const std::string pad((80 - 1 - n.size()) / 2, ' ');
      EXPECT_EQ(rows[static_cast<size_t>(c.headery)], pad + "H" + n) << c.top << "/" << c.bottom << " page " << n;
      EXPECT_EQ(rows[static_cast<size_t>(c.footery)], pad + "F" + n) << c.top << "/" << c.bottom << " page " << n;
      for (int r = 0; r < 66; ++r) {
        const std::string& row = rows[static_cast<size_t>(r)];
        if (r == c.headery || r == c.footery || row.empty()) continue;
        EXPECT_TRUE(r >= c.first && r <= c.last) << c.top << "/" << c.bottom << " page " << n << " row " << r << ": " << row;
        printed.push_back(row);
      }
    }
    EXPECT_EQ(printed, NUMBERED(150)) << c.top << "/" << c.bottom;
    AGAIN();
  }
}

TEST_F(PrintTest, ABlockPrintsTheLinesItTouches) {
  struct Case {
    uint32_t from_line, from_offset, to_line, to_offset;
    std::vector<std::string> printed;
  } cases[] = {
      {1, 2, 3, 3, {"line 2", "line 3", "line 4"}},  // begins and ends inside lines: whole lines
      {1, 0, 3, 0, {"line 2", "line 3"}},            // ends at the start of a line: not that one
      {3, 0, 1, 0, {"line 2", "line 3"}},            // the anchor after the cursor
      {2, 1, 2, 4, {"line 3"}},
      {2, 0, 2, 0, {}},  // an empty block: the page with its header and footer
  };
  for (const Case& c : cases) {
    OPEN(NUMBERED(5));
    LINE* lp = CURBP->firstp;
    std::vector<LINE*> lines;
    for (; lp; lp = lp->nextp) lines.push_back(lp);
    CURWP->markp = lines[c.from_line];
    CURWP->marko = c.from_offset;
    CURWP->dotp = lines[c.to_line];
    CURWP->doto = c.to_offset;
    CURWP->marked = 1;
    PRINT();
    auto pages = PAGES();
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::string> text(pages[0].begin() + 3, pages[0].end() - 1);
    while (!text.empty() && text.back().empty()) text.pop_back();
    EXPECT_EQ(text, c.printed) << c.from_line << "." << c.from_offset << " to " << c.to_line << "." << c.to_offset;
    EXPECT_EQ(pages[0][1], std::string(39, ' ') + "H1");
    AGAIN();
  }
}

TEST_F(PrintTest, CancelledMidwayLeavesNoOutputAndGivesTheEditorBack) {
  OPEN(NUMBERED(200));
  // The cancel window takes the keys while the job runs: the first is for the document,
  // which is disabled, and Esc presses Cancel.
  hb->keys({"x", "Esc"});
  PRINT();
  EXPECT_TRUE(hb->script_empty());
  EXPECT_TRUE(FABORT);
  EXPECT_FALSE(std::filesystem::exists(dir / "doc.txt.txt")) << "a cancelled job is discarded";
  EXPECT_TRUE(BOXES().empty()) << "a cancel is not reported as a failure";
  EXPECT_FALSE(HABORTDLGWND);
  EXPECT_TRUE(IsWindowEnabled(HWNDFRAME));
  EXPECT_TRUE(IsWindowEnabled(CURWP->hwnd));
  EXPECT_EQ(std::string(CURBP->firstp->text, CURBP->firstp->used), "line 1");
  // The next job runs whole.
  PRINT();
  EXPECT_EQ(PAGES().size(), 4u);
}

// What a window saw of itself when a message reached it while the job ran.
int SEEN_ENABLED = -1;
LRESULT LOOKING(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_USER) SEEN_ENABLED = IsWindowEnabled(h) ? 1 : 0;
  return DefWindowProc(h, msg, wp, lp);
}

TEST_F(PrintTest, TheModelessDialogOfTheMomentIsDisabledWhileTheJobRuns) {
  OPEN(NUMBERED(100));
  WNDCLASS wc{};
  wc.lpfnWndProc = LOOKING;
  wc.lpszClassName = "PrintLooking";
  RegisterClass(&wc);
  HDLGMODELESS = CreateWindow("PrintLooking", "", WS_POPUP | WS_VISIBLE, 0, 0, 4, 2, HWNDFRAME, 0, 0, nullptr);
  ASSERT_TRUE(HDLGMODELESS);
  SEEN_ENABLED = -1;
  PostMessage(HDLGMODELESS, WM_USER, 0, 0);  // handled by the abort procedure, at a page's end
  PRINT();
  EXPECT_EQ(SEEN_ENABLED, 0);
  EXPECT_TRUE(IsWindowEnabled(HDLGMODELESS)) << "enabled again after the job";
  DestroyWindow(HDLGMODELESS);
  HDLGMODELESS = 0;
}

TEST_F(PrintTest, TheCancelWindowSaysWhatIsSentAndAnyCommandCancels) {
  OPEN({"a"});
  REGISTER_PRINT_DIALOGS();
  for (uint16_t marked : {0, 1}) {
    CURWP->marked = marked;
    FABORT = 0;
    HWND d = CreateDialog(HINST, SZABORTDLG, CURWP->hwnd, ABORTDLG);
    ASSERT_TRUE(d);
    char text[64] = {};
    GetDlgItemText(d, IDC_ABORTTEXT, text, sizeof text);
    EXPECT_STREQ(text, marked ? "Sending selected text to print spooler." : "Sending file to print spooler.");
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDCANCEL));
    SendMessage(d, WM_COMMAND, marked ? IDOK : IDCANCEL, 0);
    EXPECT_TRUE(FABORT);
    DestroyWindow(d);
  }
  CURWP->marked = 0;
}

TEST_F(PrintTest, AnExistingOutputFileIsReplacedOnlyWhenTheUserAgrees) {
  OPEN({"new text"});
  WRITE("doc.txt.txt", "old output");
  hb->answer(IDNO);
  PRINT();
  EXPECT_EQ(READ("doc.txt.txt"), "old output");
  ASSERT_EQ(BOXES().size(), 1u) << "declining is not reported as a failure";
  hb->message_boxes.clear();
  hb->answer(IDYES);
  PRINT();
  auto pages = PAGES();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0][3], "new text");
}

TEST_F(PrintTest, AnUntitledBufferPrintsToUntitledWithABlankForItsName) {
  SETTINGS("Text,TEXT,FILE:");
  START();
  ASSERT_TRUE(CURBP->fname.empty());
  INSERTTEXT("typed", 5);
  CONFIG.prheader = "%f %d";
  PRINT();
  auto pages = PAGES("untitled.txt");
  ASSERT_EQ(pages.size(), 1u);
  // A blank for the name, then the date and time, centred.
  const std::string& header = pages[0][1];
  std::smatch m;
  ASSERT_TRUE(std::regex_match(header, m, std::regex("( +)( \\d\\d-\\d\\d-\\d\\d \\d{1,2}:\\d\\d[ap]m)"))) << header;
  EXPECT_EQ(m[1].length(), static_cast<long>((80 - m[2].length()) / 2)) << header;
  EXPECT_EQ(pages[0][3], "typed");
}

TEST_F(PrintTest, AJobThatCannotStartIsReported) {
  OPEN({"a"});
  // The TEXT printer's data with an output file in a folder that is not there.
  ASSERT_EQ(SETUPNEWPRINTER(&HMEMPS1, 0, "Text=TEXT,FILE:"), 0);
  PRINTERRECORD r;
  ASSERT_TRUE(LOAD_PRINTER(HMEMPS1, r));
  DEVMODE dm;
  ASSERT_GE(r.data.size(), sizeof dm);
  std::memcpy(&dm, r.data.data(), sizeof dm);
  std::strcpy(reinterpret_cast<char*>(r.data.data()) + dm.dmSize, PATH("gone/out.txt").c_str());
  GlobalFree(HMEMPS1);
  HMEMPS1 = STORE_PRINTER(r);
  hb->answer(IDOK);
  PRINT();
  EXPECT_EQ(BOXES(), std::vector<std::string>{"Unable to start print job"});
  EXPECT_TRUE(IsWindowEnabled(HWNDFRAME));
  EXPECT_FALSE(HABORTDLGWND);
}

// Takes the folder of the output away when a message reaches it (from the abort procedure).
std::filesystem::path DOOMED;
LRESULT REMOVER(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_USER) std::filesystem::remove_all(DOOMED);
  return DefWindowProc(h, msg, wp, lp);
}

TEST_F(PrintTest, AJobThePrinterCannotFinishIsReported) {
  OPEN(NUMBERED(100));
  ASSERT_EQ(SETUPNEWPRINTER(&HMEMPS1, 0, "Text=TEXT,FILE:"), 0);
  PRINTERRECORD r;
  ASSERT_TRUE(LOAD_PRINTER(HMEMPS1, r));
  DEVMODE dm;
  std::memcpy(&dm, r.data.data(), sizeof dm);
  DOOMED = dir / "out";
  std::filesystem::create_directories(DOOMED);
  std::strcpy(reinterpret_cast<char*>(r.data.data()) + dm.dmSize, (DOOMED / "pages.txt").c_str());
  GlobalFree(HMEMPS1);
  HMEMPS1 = STORE_PRINTER(r);
  WNDCLASS wc{};
  wc.lpfnWndProc = REMOVER;
  wc.lpszClassName = "PrintRemover";
  RegisterClass(&wc);
  HWND remover = CreateWindow("PrintRemover", "", WS_POPUP, 0, 0, 2, 2, 0, 0, 0, nullptr);
  PostMessage(remover, WM_USER, 0, 0);
  hb->answer(IDOK);
  PRINT();
  EXPECT_EQ(BOXES(), std::vector<std::string>{"The printer reported an error; the print job was not finished."});
  EXPECT_TRUE(IsWindowEnabled(HWNDFRAME));
  DestroyWindow(remover);
}

TEST_F(PrintTest, WithoutAPrinterNothingPrints) {
  SETTINGS("");
  START({WRITE("doc.txt", "a\n")});
  if (HMEMPS1) GlobalFree(HMEMPS1);
  HMEMPS1 = 0;
  hb->answer(IDOK);
  PRINT();
  EXPECT_EQ(BOXES(), std::vector<std::string>{"Unable to create device context."});
}

TEST_F(PrintTest, AnUnknownDefaultPrinterCannotPrint) {
  OPEN({"a"}, "Gone,NODRIVER,LPT1:");
  ASSERT_TRUE(HMEMPS1) << "the record is made from the settings alone";
  hb->answer(IDOK);
  PRINT();
  EXPECT_EQ(BOXES(), std::vector<std::string>{"Unable to create device context."});
}

}  // namespace
}  // namespace startup_test
