// Printing to a printer of the print system, against a cupsd of the test's own
// (tests/platform/cups_server.h): its default destination is the editor's printer at start-up
// and an entry of Printer Setup's list, and a printed buffer arrives as a job, titled by the
// file, whose pages hold the text with the header and footer. Skipped where cupsd cannot run.
#include "print_fixture.h"
#include "tests/platform/cups_server.h"

namespace startup_test {
namespace {

using CupsPrint = cupstest::WithCups<PrintTest>;

TEST_F(CupsPrint, ThePrintSystemsDefaultIsThePrinterAndABufferArrivesAsAJob) {
  WRITE("home/win.ini", "");  // the settings say nothing: the print system's default holds
  START({WRITE("doc.txt", "first line of the buffer\nGr\xC3\xBC\xC3\x9F" "e \xE6\xBC\xA2\xE5\xAD\x97\nlast line\n")});
  ASSERT_TRUE(HMEMPS1);
  CONFIG.prheader = "%f";
  CONFIG.prfooter = "Page %p";
  PRINT();
  EXPECT_TRUE(BOXES().empty());
  const std::string job = server.job_file();
  ASSERT_TRUE(cupstest::eventually([&] { return cupstest::slurp(job).find("%%EOF") != std::string::npos; }))
      << cupstest::slurp(server / "log/error_log");
  std::string text = cupstest::output("pdftotext -layout -enc UTF-8 '" + job + "' -");
  for (const std::string& s : {std::string("first line of the buffer"), std::string("Gr\xC3\xBC\xC3\x9F" "e \xE6\xBC\xA2\xE5\xAD\x97"),
                               std::string("last line"), PATH("doc.txt"), std::string("Page 1")})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  std::vector<std::string> titles = server.job_titles();
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_NE(titles[0].find("doc.txt"), std::string::npos) << titles[0];
}

TEST_F(CupsPrint, TheDestinationIsListedInPrinterSetupAndChosenWithItsDriversData) {
  WRITE("home/win.ini", "");
  START({WRITE("doc.txt", "a\n")});
  std::vector<std::string> screens;
  hb->screen_mark();
  hb->key("Enter");  // OK on the entry selected: the printer in use
  hb->on_screen = [&] { screens.push_back(hb->screen_text()); };
  PRINTER_SETUP();
  hb->on_screen = nullptr;
  EXPECT_TRUE(hb->script_empty());
  EXPECT_TRUE(BOXES().empty());
  ASSERT_EQ(screens.size(), 1u);
  for (const char* shown : {"kel-test on CUPS:", "PDF on FILE:", "Text on FILE:"})
    EXPECT_NE(screens[0].find(shown), std::string::npos) << shown << "\n" << screens[0];
  PRINTERRECORD r;
  ASSERT_TRUE(LOAD_PRINTER(HMEMPS1, r));
  EXPECT_EQ(r.device, "kel-test");
  EXPECT_EQ(r.driver, "CUPS.DRV");
  EXPECT_EQ(r.kind, 1) << "the driver was asked for the destination's settings";
  ASSERT_GE(r.data.size(), sizeof(DEVMODE));
  EXPECT_STREQ(reinterpret_cast<const DEVMODE*>(r.data.data())->dmDeviceName, "kel-test");
}

}  // namespace
}  // namespace startup_test
