// Printing to the PDF printer, read back with pdftotext (poppler-utils): every script comes
// back as typed, each page has its header with the file name and its footer "Page n", a block
// prints only its lines, and the chosen font prints at the chosen size.
#include <cstdio>
#include <regex>

#include "print_fixture.h"

namespace startup_test {
namespace {

// The output of a shell command, or nullopt when it could not run.
std::optional<std::string> OUTPUT(const std::string& command) {
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  if (::pclose(p) != 0) return std::nullopt;
  return out;
}

bool HAVE(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

class PdfPrint : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    if (!HAVE("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: scripts/deps.sh installs it";
  }
  void OPEN_PDF(const std::vector<std::string>& lines) {
    OPEN(lines, "PDF,PDF,FILE:");
    CONFIG.prheader = "%f %d";
    CONFIG.prfooter = "Page %p";
  }
  // The text of each page of doc.txt.pdf.
  std::vector<std::string> PAGES_OF_PDF() {
    auto text = OUTPUT("pdftotext -layout -enc UTF-8 '" + PATH("doc.txt.pdf") + "' -");
    EXPECT_TRUE(text) << "pdftotext could not read the output";
    std::vector<std::string> pages;
    if (!text) return pages;
    size_t at = 0;
    for (size_t ff; (ff = text->find('\f', at)) != std::string::npos; at = ff + 1) pages.push_back(text->substr(at, ff - at));
    if (at < text->size() && text->find_first_not_of(" \n", at) != std::string::npos) pages.push_back(text->substr(at));
    return pages;
  }
};

const std::vector<std::string> kScripts = {
    "Plain ASCII: int main(void) { return 0; }",
    "Accented: caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e, na\xC3\xAFve, \xC3\x85ngstr\xC3\xB6m",
    "CJK: \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0 \xE4\xB8\xAD\xE6\x96\x87 \xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4",
    "Emoji: \xF0\x9F\x99\x82 \xF0\x9F\x8E\x89 done",
};

// A short name: the folder's name is the test's, and the header must fit across the page.
TEST_F(PdfPrint, EveryScriptHeaderAndFooter) {
  std::vector<std::string> lines = kScripts;
  for (int i = 1; i <= 150; ++i) lines.push_back("filler line " + std::to_string(i));
  OPEN_PDF(lines);
  PRINT();
  EXPECT_TRUE(BOXES().empty());
  std::vector<std::string> pages = PAGES_OF_PDF();
  ASSERT_GE(pages.size(), 2u) << "154 lines fill more than one page";
  for (const std::string& s : kScripts) EXPECT_NE(pages[0].find(s), std::string::npos) << s << "\n" << pages[0];
  const std::regex stamp("\\d\\d-\\d\\d-\\d\\d \\d{1,2}:\\d\\d[ap]m");
  for (size_t p = 0; p < pages.size(); ++p) {
    EXPECT_NE(pages[p].find(PATH("doc.txt")), std::string::npos) << "page " << p + 1 << " has the file's name";
    EXPECT_TRUE(std::regex_search(pages[p], stamp)) << "page " << p + 1 << " has the date\n" << pages[p].substr(0, 200);
    EXPECT_NE(pages[p].find("Page " + std::to_string(p + 1)), std::string::npos) << "page " << p + 1 << "\n" << pages[p];
  }
  EXPECT_NE(pages.back().find("filler line 150"), std::string::npos);
  // Every line once, in order.
  size_t at = 0;
  for (int i = 1; i <= 150; ++i) {
    std::string all;
    for (const std::string& p : pages) all += p;
    size_t found = all.find("filler line " + std::to_string(i) + "\n", at);
    ASSERT_NE(found, std::string::npos) << i;
    at = found;
  }
}

TEST_F(PdfPrint, ABlockPrintsOnlyTheBlock) {
  OPEN_PDF({"first line", "second line", "third line", "fourth line"});
  LINE* second = CURBP->firstp->nextp;
  CURWP->markp = second;
  CURWP->marko = 3;
  CURWP->dotp = second->nextp;
  CURWP->doto = 2;
  CURWP->marked = 1;
  PRINT();
  std::vector<std::string> pages = PAGES_OF_PDF();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("second line"), std::string::npos);
  EXPECT_NE(pages[0].find("third line"), std::string::npos);
  EXPECT_EQ(pages[0].find("first line"), std::string::npos);
  EXPECT_EQ(pages[0].find("fourth line"), std::string::npos);
  EXPECT_NE(pages[0].find("Page 1"), std::string::npos);
}

// Legal paper across the sheet is 13.5 inches wide inside its edges: a long line prints as far
// as the page holds, however wide that is in printer pixels.
TEST_F(PdfPrint, ALongLineFillsAWidePage) {
  OPEN_PDF({std::string(400, 'x')});
  CONFIG.prheader.clear();
  CONFIG.prfooter.clear();
  CONFIG.prleft = CONFIG.prright = 0;
  ASSERT_EQ(SETUPNEWPRINTER(&HMEMPS1, 0, "PDF=PDF,FILE:"), 0);
  PRINTERRECORD r;
  ASSERT_TRUE(LOAD_PRINTER(HMEMPS1, r));
  auto* dm = reinterpret_cast<DEVMODE*>(r.data.data());
  dm->dmPaperSize = DMPAPER_LEGAL;
  dm->dmOrientation = DMORIENT_LANDSCAPE;
  GlobalFree(HMEMPS1);
  HMEMPS1 = STORE_PRINTER(r);
  // How many fit, as the printer measures them.
  HDC dc = CREATEPRINTERDC(HMEMPS1);
  ASSERT_TRUE(dc);
  const int room = GetDeviceCaps(dc, HORZRES);
  ASSERT_GT(room, 65535 / 8) << "wider than the runs a 16-bit extent was thought to bound";
  const std::string line(400, 'x');
  int fits = 0;
  while (fits < 400 && LOWORD(GetTextExtent(dc, line.data(), fits + 1)) <= room) ++fits;
  DeleteDC(dc);
  ASSERT_LT(fits, 400);
  PRINT();
  std::vector<std::string> pages = PAGES_OF_PDF();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(std::count(pages[0].begin(), pages[0].end(), 'x'), fits);
}

TEST_F(PdfPrint, TheChosenFontPrintsAtTheChosenSize) {
  if (!HAVE("pdftohtml")) GTEST_SKIP() << "pdftohtml (poppler-utils) is not installed";
  for (int points : {8, 12, 20}) {
    OPEN_PDF({"sized text"});
    CONFIG.prheader.clear();
    CONFIG.prfooter.clear();
    CONFIG.prfontname = "Monospace";
    CONFIG.prpoints = static_cast<uint16_t>(points);
    PRINT();
    auto xml = OUTPUT("pdftohtml -xml -i -stdout -zoom 1 '" + PATH("doc.txt.pdf") + "'");
    ASSERT_TRUE(xml);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(*xml, m, std::regex("<fontspec [^>]*size=\"(\\d+)\""))) << *xml;
    EXPECT_EQ(std::stoi(m[1]), points) << *xml;
    AGAIN();
    std::filesystem::remove(dir / "doc.txt.pdf");
  }
}

}  // namespace
}  // namespace startup_test
