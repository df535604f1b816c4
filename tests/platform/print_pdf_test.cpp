// The PDF driver: text of every script comes back from the file, the chosen size is the
// printed size, the faces fontconfig has are listed, the file is named after the document.
#include <cstdio>
#include <regex>

#include "print_fixture.h"

using namespace printtest;

namespace {

// What a program gives back for a command line, or nullopt when it could not run.
std::optional<std::string> output_of(const std::string& cmd) {
  // The command goes through the shell, so redirections work. Only standard output is read; a
  // caller that wants the error output adds 2>&1.
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  // A program that ends with an error gives nullopt too, even if it had written something.
  return ::pclose(p) == 0 ? std::optional(out) : std::nullopt;
}

// Opens PDF device contexts and prints pages of lines on them. The tests then read the files back
// with the poppler tools, and are skipped where pdftotext is missing.
class PdfPrinter : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    if (!output_of("pdftotext -v 2>&1")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  }
  // With an empty output the driver data names no file, and the driver makes the name from the
  // document's. The data is kept in a member and replaced by the next open().
  HDC open(const std::string& output) {
    data = driver_data("PDF", "PDF", output);
    return CreateDC("PDF", "PDF", "FILE:", as_devmode(data));
  }
  // Prints pages of lines in a font of that many points; gives the line pitch used.
  int print(HDC dc, const char* name, const std::vector<std::vector<std::string>>& pages, int points,
            const char* face = "Monospace") {
    // A negative height asks for the size of the characters without internal leading. At 720
    // pixels to the inch, 10 points become -100.
    HFONT font = CreateFont(-points * GetDeviceCaps(dc, LOGPIXELSY) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
    EXPECT_GT(Escape(dc, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr), 0);
    int dy = 0;
    for (const auto& lines : pages) {
      // The font is selected anew for each page and the old one put back after it, so it is in no
      // device context when it is deleted below.
      HGDIOBJ old = SelectObject(dc, font);
      TEXTMETRIC tm;
      GetTextMetrics(dc, &tm);
      dy = tm.tmHeight + tm.tmExternalLeading;
      int y = 0;
      for (const std::string& l : lines) {
        TextOut(dc, 0, y, l.c_str(), static_cast<int>(l.size()));
        y += dy;
      }
      EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
      SelectObject(dc, old);
    }
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    // The device context is used up here: a caller must do its measuring before print() and not
    // touch dc afterwards.
    DeleteDC(dc);
    DeleteObject(font);
    return dy;
  }
  std::vector<unsigned char> data;
};

TEST_F(PdfPrinter, EveryScriptComesBackFromTheFile) {
  std::vector<std::string> lines{"plain ASCII: int main() { return 0; }", "accented: Grüße, café, naïve, Ærø",
                                 "CJK: 漢字とかな、한국어", "emoji: 😀 👍 🎉", "invalid \xff byte", "control \x01 character"};
  print(open(dir / "out.pdf"), "doc.txt", {lines, {"second page"}}, 10);
  auto text = output_of("pdftotext -enc UTF-8 " + (dir / "out.pdf") + " -");
  ASSERT_TRUE(text);
  for (const std::string& l : lines) {
    // These two do not come back as they were written; the replacements expected for them are
    // checked after the loop.
    if (l.rfind("invalid", 0) == 0 || l.rfind("control", 0) == 0) continue;
    EXPECT_NE(text->find(l), std::string::npos) << l << "\nin:\n" << *text;
  }
  EXPECT_NE(text->find("invalid \uFFFD byte"), std::string::npos) << *text;
  EXPECT_NE(text->find("control \u2401 character"), std::string::npos) << *text;  // as the screen shows it
  // pdftotext ends each page with a form feed, so text found after the first one is not on page
  // one.
  size_t ff = text->find('\f');
  ASSERT_NE(ff, std::string::npos);
  EXPECT_NE(text->find("second page", ff), std::string::npos);  // on the second page
  auto info = output_of("pdfinfo " + (dir / "out.pdf"));
  ASSERT_TRUE(info);
  EXPECT_NE(info->find("Pages:           2"), std::string::npos) << *info;
  EXPECT_NE(info->find("doc.txt"), std::string::npos) << *info;  // the title
}

// The width of a run of ten digits on the page, in points, from pdftotext's word boxes.
double printed_width(const std::string& pdf) {
  auto html = output_of("pdftotext -bbox " + pdf + " -");
  if (!html) return 0;
  std::smatch m;
  // The two groups catch the left and right edges of a word that is exactly the ten digits.
  std::regex word(R"re(xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">0123456789<)re");
  // A width of 0 is far from any expected one, so a missing word fails the caller's check.
  if (!std::regex_search(*html, m, word)) return 0;
  return std::stod(m[2]) - std::stod(m[1]);
}

TEST_F(PdfPrinter, TheChosenSizeIsThePrintedSize) {
  // A monospace digit is 0.6 of the size wide in the usual faces.
  for (int points : {10, 20}) {
    std::string file = dir / ("size" + std::to_string(points) + ".pdf");
    HDC dc = open(file);
    // 720 pixels to the inch are 10 to the point, so this is the same height that print() works
    // out.
    HFONT f = CreateFont(-points * 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Monospace");
    SelectObject(dc, f);
    // GetTextExtent packs the width into the low word and the height into the high word.
    int measured = LOWORD(GetTextExtent(dc, "0123456789", 10));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    EXPECT_EQ((tm.tmHeight - tm.tmInternalLeading) * 72 / GetDeviceCaps(dc, LOGPIXELSY), points);
    // Ten digits of 0.6 of the size each: at 10 points, 10 * 0.6 * 100 = 600 pixels, give or take
    // 20.
    EXPECT_NEAR(measured, points * 60, points * 2);  // pixels: 720 to the inch
    print(dc, "size", {{"0123456789"}}, points);
    // print() selects f again after each page, so it may be deleted only now that the device
    // context is gone.
    DeleteObject(f);
    // The same width on paper, in points: at 10 points, 10 * 0.6 * 10 = 60, give or take 2.
    EXPECT_NEAR(printed_width(file), points * 6.0, points * 0.2) << points;
  }
}

TEST_F(PdfPrinter, ABeginningOfALineMeasuresAsItself) {
  // Fitting a line measures its beginnings one after another, after the whole.
  HDC dc = open("");
  const std::string line = "int x = 1; /* 漢字, ü and more text */";
  for (size_t n = 1; n < line.size(); ++n) {
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. 漢 takes three
    // bytes, so the two lengths that would cut it are passed over.
    if ((line[n] & 0xC0) == 0x80) continue;  // inside a character
    // Measuring something unrelated first keeps the whole line from being the last text measured,
    // so the beginning is measured on its own. The second time the whole line comes directly
    // before it, and both widths must agree within 2 pixels.
    GetTextExtent(dc, "zzz", 3);
    int fresh = LOWORD(GetTextExtent(dc, line.c_str(), static_cast<int>(n)));
    GetTextExtent(dc, line.c_str(), static_cast<int>(line.size()));
    int after_whole = LOWORD(GetTextExtent(dc, line.c_str(), static_cast<int>(n)));
    EXPECT_NEAR(after_whole, fresh, 2) << n;
  }
  DeleteDC(dc);
}

TEST_F(PdfPrinter, ThePageIsThePaperLessAQuarterInchEachSide) {
  struct Case {
    short paper, orientation;
    int width, height;
  };
  // At 720 to the inch A4 is 210 / 25.4 * 720 = 5953 by 8419 and Letter is 8.5 * 720 = 6120 by
  // 7920. The two margins of 180 take off 360, and landscape swaps the sides.
  for (const Case& c : std::vector<Case>{{DMPAPER_A4, DMORIENT_PORTRAIT, 5953 - 360, 8419 - 360},
                                         {DMPAPER_LETTER, DMORIENT_PORTRAIT, 6120 - 360, 7920 - 360},
                                         {DMPAPER_LETTER, DMORIENT_LANDSCAPE, 7920 - 360, 6120 - 360}}) {
    data = driver_data("PDF", "PDF");
    // dm points into data, so it has to be taken again each time data is replaced.
    auto* dm = reinterpret_cast<DEVMODE*>(data.data());
    dm->dmPaperSize = c.paper;
    dm->dmOrientation = c.orientation;
    HDC dc = CreateDC("PDF", "PDF", "FILE:", dm);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.width);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.height);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 720);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 180);
    DeleteDC(dc);
  }
}

TEST_F(PdfPrinter, FontconfigsFacesAreListedAsScalable) {
  HDC dc = open("");
  struct Seen {
    std::vector<std::string> faces;
    std::vector<int> types, points;
  } seen;
  // The callback must be a plain function pointer, so the lambda captures nothing and gets its
  // record through the LPARAM. Returning 1 keeps the enumeration going.
  auto proc = [](const LOGFONT* lf, const TEXTMETRIC* tm, int type, LPARAM p) {
    auto* s = reinterpret_cast<Seen*>(p);
    s->faces.push_back(lf->lfFaceName);
    s->types.push_back(type);
    s->points.push_back((tm->tmHeight - tm->tmInternalLeading) * 72 / 720);
    return 1;
  };
  EnumFonts(dc, nullptr, proc, reinterpret_cast<LPARAM>(&seen));
  ASSERT_GE(seen.faces.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(seen.faces.begin(), seen.faces.begin() + 3),
            (std::vector<std::string>{"Monospace", "Sans", "Serif"}));
  EXPECT_NE(std::find(seen.faces.begin(), seen.faces.end(), "DejaVu Sans Mono"), seen.faces.end());
  for (int t : seen.types) EXPECT_EQ(t, TRUETYPE_FONTTYPE | DEVICE_FONTTYPE);
  seen = {};
  // The face is found whatever the case of its letters and reported under its proper name. The
  // result is what the callback returned last.
  EXPECT_EQ(EnumFonts(dc, "dejavu sans mono", proc, reinterpret_cast<LPARAM>(&seen)), 1);
  EXPECT_EQ(seen.faces, (std::vector<std::string>{"DejaVu Sans Mono"}));
  // A scalable face is reported once, at 10 points, and not once for each size.
  EXPECT_EQ(seen.points, (std::vector<int>{10}));
  seen = {};
  EnumFonts(dc, "No Such Face", proc, reinterpret_cast<LPARAM>(&seen));
  EXPECT_TRUE(seen.faces.empty());
  DeleteDC(dc);
}

TEST_F(PdfPrinter, TheFileIsNamedAfterTheDocumentAndReplacedOnlyWhenAllowed) {
  // Only the last part of the path is used, with .pdf added, and the file lands in the working
  // folder. An empty name gives "untitled".
  print(open(""), "/home/someone/doc.txt", {{"a"}}, 10);
  print(open(""), "", {{"b"}}, 10);
  EXPECT_TRUE(std::filesystem::exists(dir / "doc.txt.pdf"));
  EXPECT_TRUE(std::filesystem::exists(dir / "untitled.pdf"));
  // doc.txt.pdf exists from the first print, so STARTDOC asks before replacing it. The answer has
  // to be queued beforehand, and No ends the document with SP_USERABORT.
  hb->answer(IDNO);
  HDC dc = open("");
  EXPECT_EQ(Escape(dc, STARTDOC, 7, "doc.txt", nullptr), SP_USERABORT);
  DeleteDC(dc);
  EXPECT_EQ(hb->message_boxes.size(), 1u);
  // Still just the two files: the refused document left nothing behind, not even a partial one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
