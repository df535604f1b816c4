// Printing to a printer of the print system, against a cupsd of the test's own
// (tests/platform/cups_server.h): its default destination is the editor's printer at start-up,
// and a printed buffer arrives as a job, titled by the file, whose pages hold the text with the
// header and footer. Skipped where cupsd cannot run.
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

}  // namespace
}  // namespace startup_test
