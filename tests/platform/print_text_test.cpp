// Printer contexts on the TEXT driver: pages of cells joined by form feeds, the document's life
// through the escapes, the abort procedure, fonts, capabilities, and the output file.
#include "print_fixture.h"

using namespace printtest;

namespace {

class TextPrinter : public PrintTest {
 protected:
  // Each call replaces data, so it holds the settings of the context opened last. An empty output
  // leaves the choice of a file to the start of the document.
  HDC open(const std::string& output) {
    data = driver_data("TEXT", "Text", output);
    return CreateDC("TEXT", "Text", "FILE:", as_devmode(data));
  }
  std::vector<unsigned char> data;
};

// STARTDOC takes the name's length in bytes as its count. A result above 0 means the document has
// begun, one below 0 that it has not.
int start(HDC dc, const char* name) { return Escape(dc, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr); }

TEST_F(TextPrinter, PagesOfCellsEndWithFormFeeds) {
  HDC dc = open(dir / "out.txt");
  ASSERT_TRUE(dc);
  ASSERT_GT(start(dc, "doc.txt"), 0);
  TextOut(dc, 0, 0, "header", -1);
  TextOut(dc, 4, 2, "wide 漢字 and e\xCC\x81", -1);  // a wide pair and a combining mark
  // A line has 80 cells, so from cell 75 five characters fit: "cut a".
  TextOut(dc, 75, 3, "cut at the edge", -1);
  // Rows count from 0, so 65 is the last of the 66 and the text at row 66 is dropped.
  TextOut(dc, 0, 65, "last line", -1);
  TextOut(dc, 0, 66, "below the page", -1);
  EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);  // an empty page
  TextOut(dc, 0, 1, "page three", -1);
  EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  EXPECT_TRUE(DeleteDC(dc));
  // Blank cells at the end of a line are not written, and an empty row is a bare newline. Rows 4
  // to 64 lie empty between the cut text and the last line, hence the 61 newlines. Rows below the
  // last one used are left out, so an empty page is a form feed alone.
  std::string page1 = "header\n\n    wide 漢字 and e\xCC\x81\n" + std::string(75, ' ') + "cut a\n" +
                      std::string(61, '\n') + "last line\n\f";
  EXPECT_EQ(read_file(dir / "out.txt"), page1 + "\f\npage three\n\f");
}

TEST_F(TextPrinter, CellsMeasureAndTheOneFontIsTwelvePoints) {
  HDC dc = open("");
  ASSERT_TRUE(dc);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 80);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 66);
  // At 10 cells and 6 rows to the inch the upright page is 8 by 11 inches; the landscape one
  // below, 110 by 51, is 11 by 8.5.
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 10);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 6);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  auto across = driver_data("TEXT", "Text");
  reinterpret_cast<DEVMODE*>(across.data())->dmOrientation = DMORIENT_LANDSCAPE;
  HDC wide = CreateDC("TEXT", "Text", "FILE:", as_devmode(across));
  EXPECT_EQ(GetDeviceCaps(wide, HORZRES), 110);
  EXPECT_EQ(GetDeviceCaps(wide, VERTRES), 51);
  DeleteDC(wide);
  // Two wide characters of two cells each and two narrow ones: 2 + 2 + 1 + 1.
  EXPECT_EQ(LOWORD(GetTextExtent(dc, "漢字ab", -1)), 6);
  const std::string wider(70000, 'x');  // beyond 16 bits: the widest, never wrapped to a small one
  // Cut to 16 bits, 70000 would come out as 4464.
  EXPECT_EQ(LOWORD(GetTextExtent(dc, wider.data(), static_cast<int>(wider.size()))), 0xFFFF);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  // Height and leading together are the step from line to line, which must be exactly one row.
  EXPECT_EQ(tm.tmHeight + tm.tmExternalLeading, 1);

  struct Seen {
    std::vector<std::string> faces;
    std::vector<int> points;
    std::vector<int> types;
  } seen;
  // The callback is a plain function pointer, so the lambda captures nothing and reaches seen
  // through the LPARAM. Returning 1 asks for the next font.
  auto proc = [](const LOGFONT* lf, const TEXTMETRIC* tm, int type, LPARAM p) {
    auto* s = reinterpret_cast<Seen*>(p);
    s->faces.push_back(lf->lfFaceName);
    // A row is a sixth of an inch and an inch has 72 points, so a height of one row gives 1 * 72 /
    // 6 = 12.
    s->points.push_back((tm->tmHeight - tm->tmInternalLeading) * 72 / 6);
    s->types.push_back(type);
    return 1;
  };
  // A null face lists the fonts, and "text" finds "Text" in spite of its case. With nothing from
  // "Courier", the three calls add up to two entries.
  EnumFonts(dc, nullptr, proc, reinterpret_cast<LPARAM>(&seen));
  EnumFonts(dc, "text", proc, reinterpret_cast<LPARAM>(&seen));
  EnumFonts(dc, "Courier", proc, reinterpret_cast<LPARAM>(&seen));  // not a face of this printer
  EXPECT_EQ(seen.faces, (std::vector<std::string>{"Text", "Text"}));
  EXPECT_EQ(seen.points, (std::vector<int>{12, 12}));
  EXPECT_EQ(seen.types[0], RASTER_FONTTYPE | DEVICE_FONTTYPE);
  DeleteDC(dc);
}

TEST_F(TextPrinter, ANewPageStartsWithTheDefaultFontAndASelectedFontIsKept) {
  HDC dc = open(dir / "f.txt");
  HFONT font = CreateFont(-1, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Text");
  ASSERT_TRUE(font);
  HGDIOBJ old = SelectObject(dc, font);
  EXPECT_TRUE(old);
  EXPECT_FALSE(DeleteObject(font));  // selected: kept
  ASSERT_GT(start(dc, "x"), 0);
  Escape(dc, NEWFRAME, 0, nullptr, nullptr);
  // SelectObject returns the font it replaces, so getting old back proves the reset. The call also
  // selects font again, which is why old has to be selected once more before font can be deleted.
  EXPECT_EQ(SelectObject(dc, font), old);  // the page break put the default back
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(font));
  // The handle is already gone, so a second delete must fail.
  EXPECT_FALSE(DeleteObject(font));
  Escape(dc, ENDDOC, 0, nullptr, nullptr);
  DeleteDC(dc);
}

// The abort procedure has no parameter for data of the caller's, so its counters are globals; each
// case sets both before it starts.
int abort_calls = 0;
int abort_after = 0;  // the call that answers FALSE; 0: never
// The count goes up before it is compared: with abort_after 2 the first call compares 1 and goes
// on, the second compares 2 and stops. The count is never 0 here, so 0 never stops.
BOOL CountingAbort(HDC, int) { return ++abort_calls != abort_after; }

struct AbortCase {
  const char* name;
  int answer_no_at;  // the abort procedure's call that says stop; 0: never
  std::vector<int> results;  // of NEWFRAME, NEWFRAME, ENDDOC
  bool file_made;
};

class AbortProcedure : public TextPrinter, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(AbortProcedure, AnsweringStopAbandonsTheDocument) {
  const AbortCase& c = GetParam();
  abort_calls = 0;
  abort_after = c.answer_no_at;
  HDC dc = open(dir / "job.txt");
  // Set before STARTDOC, so that the procedure is in place for the first page.
  ASSERT_GT(Escape(dc, SETABORTPROC, 0, reinterpret_cast<const void*>(&CountingAbort), nullptr), 0);
  ASSERT_GT(start(dc, "job"), 0);
  std::vector<int> results;
  TextOut(dc, 0, 0, "one", 3);
  results.push_back(Escape(dc, NEWFRAME, 0, nullptr, nullptr));
  TextOut(dc, 0, 0, "two", 3);
  results.push_back(Escape(dc, NEWFRAME, 0, nullptr, nullptr));
  results.push_back(Escape(dc, ENDDOC, 0, nullptr, nullptr));
  DeleteDC(dc);
  EXPECT_EQ(results, c.results);
  // Stopping at the second page or at the end also takes back pages that had already succeeded:
  // the file is there only for a document that ended normally.
  EXPECT_EQ(std::filesystem::exists(dir / "job.txt"), c.file_made);
  // Nothing is left beside it either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), c.file_made ? 1 : 0);
}

// The procedure is asked once in each NEWFRAME and once in ENDDOC, so calls 1, 2 and 3 are the
// three results in order. Once it has said stop, the later escapes answer SP_APPABORT as well.
INSTANTIATE_TEST_SUITE_P(Table, AbortProcedure,
                         ::testing::Values(AbortCase{"NeverStops", 0, {1, 1, 1}, true},
                                           AbortCase{"StopsAtTheFirstPage", 1, {SP_APPABORT, SP_APPABORT, SP_APPABORT}, false},
                                           AbortCase{"StopsAtTheSecondPage", 2, {1, SP_APPABORT, SP_APPABORT}, false},
                                           AbortCase{"StopsAtTheEnd", 3, {1, 1, SP_APPABORT}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextPrinter, AbandonedDocumentsLeaveNoFile) {
  HDC dc = open(dir / "a.txt");
  ASSERT_GT(start(dc, "a"), 0);
  TextOut(dc, 0, 0, "x", 1);
  EXPECT_GT(Escape(dc, ABORTDOC, 0, nullptr, nullptr), 0);
  EXPECT_LT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);  // no document now
  DeleteDC(dc);
  dc = open(dir / "b.txt");
  ASSERT_GT(start(dc, "b"), 0);
  Escape(dc, NEWFRAME, 0, nullptr, nullptr);
  DeleteDC(dc);  // without ENDDOC
  // The whole folder is checked, not just the two names, so a temporary file left behind would
  // fail the test too.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(TextPrinter, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  write_file(dir / "keep.txt", "old");
  // IDNO comes first, as the second round needs the old file still in place. The answer is queued
  // before start because the question is asked within STARTDOC.
  for (int answer : {IDNO, IDYES}) {
    hb->answer(answer);
    HDC dc = open(dir / "keep.txt");
    int r = start(dc, "doc");
    if (answer == IDNO) {
      EXPECT_EQ(r, SP_USERABORT);
    } else {
      ASSERT_GT(r, 0);
      TextOut(dc, 0, 0, "new", 3);
      Escape(dc, NEWFRAME, 0, nullptr, nullptr);
      Escape(dc, ENDDOC, 0, nullptr, nullptr);
    }
    DeleteDC(dc);
    EXPECT_EQ(read_file(dir / "keep.txt"), answer == IDNO ? "old" : "new\n\f");
  }
  // One question in each round: writing the page and ending the document ask nothing more.
  ASSERT_EQ(hb->message_boxes.size(), 2u);
  EXPECT_NE(hb->message_boxes[0].text.find(dir / "keep.txt"), std::string::npos);
  EXPECT_EQ(hb->message_boxes[0].type & MB_TYPEMASK, MB_YESNO);
}

TEST_F(TextPrinter, WithoutAnOutputFileTheDocumentNameChoosesOneHere) {
  // The folder part of the name is dropped and ".txt" is added to the rest, not put in place of an
  // extension: "/some/where/doc.c" gives "doc.c.txt". An empty name becomes "untitled".
  for (auto [doc, file] : std::vector<std::pair<std::string, std::string>>{
           {"/some/where/doc.c", "doc.c.txt"}, {"", "untitled.txt"}, {"notes", "notes.txt"}}) {
    HDC dc = open("");
    ASSERT_GT(start(dc, doc.c_str()), 0) << doc;
    Escape(dc, NEWFRAME, 0, nullptr, nullptr);
    Escape(dc, ENDDOC, 0, nullptr, nullptr);
    DeleteDC(dc);
    EXPECT_TRUE(std::filesystem::exists(dir / file)) << doc;
  }
}

TEST_F(TextPrinter, AnUnwritableOutputFailsTheStart) {
  HDC dc = open(dir / "no/such/folder/out.txt");
  // The missing folder is reported at the start, not at the first page. No document is open
  // afterwards, so ENDDOC fails as well.
  EXPECT_LT(start(dc, "doc"), 0);
  EXPECT_LT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);
}

TEST_F(TextPrinter, EscapesOutOfOrderFail) {
  HDC dc = open(dir / "o.txt");
  EXPECT_LT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_LT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  ASSERT_GT(start(dc, "o"), 0);
  EXPECT_LT(start(dc, "o"), 0);  // one document at a time
  int e = NEWFRAME;
  // The number asked about is passed through the pointer; the answer is 1 for an escape the driver
  // has and 0 for one it does not.
  EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof e, &e, nullptr), 1);
  e = 999;
  EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof e, &e, nullptr), 0);
  DeleteDC(dc);
  // The handle's value is still in dc after DeleteDC, so both calls have to recognise that it no
  // longer names a context and fail.
  EXPECT_LT(Escape(dc, STARTDOC, 1, "o", nullptr), 0);  // no longer a context
  EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
}

}  // namespace
