// The CUPS driver against a print system of the test's own (cups_server.h). Skipped where cupsd
// cannot run.
#include "cups_server.h"
#include "print_fixture.h"

using namespace printtest;

namespace {

using cupstest::eventually;
using cupstest::output;
using cupstest::run;

using CupsPrinter = cupstest::WithCups<PrintTest>;

TEST_F(CupsPrinter, TheDestinationIsAPrinterOfTheListAndTheDefault) {
  // The default device is one string of three parts: the queue, the driver and the port. Under
  // "devices" the queue name is the key, so only the driver and the port remain.
  EXPECT_EQ(platform::print::profile_string("windows", "device"), "kel-test,CUPS,CUPS:");
  EXPECT_EQ(platform::print::profile_string("devices", "kel-test"), "CUPS,CUPS:");
  auto keys = platform::print::profile_keys("devices");
  // The order counts too: the queue stands between the two built-in file printers.
  EXPECT_EQ(keys, (std::vector<std::string>{"PDF", "kel-test", "Text"}));
  EXPECT_EQ(CreateDC("CUPS", "no-such-queue", "CUPS:", nullptr), 0);
}

TEST_F(CupsPrinter, APrintedDocumentArrivesAsAJobTitledByItsName) {
  std::vector<unsigned char> data = driver_data("CUPS", "kel-test");
  ASSERT_FALSE(data.empty());
  HDC dc = CreateDC("CUPS", "kel-test", "CUPS:", as_devmode(data));
  ASSERT_TRUE(dc);
  // For STARTDOC the count is the length of the name, here the 7 bytes of "doc.txt".
  ASSERT_GT(Escape(dc, STARTDOC, 7, "doc.txt", nullptr), 0);
  TextOut(dc, 0, 0, "Hello from the editor", -1);
  TextOut(dc, 0, 200, "Grüße 漢字", -1);
  ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);
  std::string out = server.job_file();
  // The print system works on the job in its own time, and the file can exist before it is whole.
  // A PDF ends with %%EOF, so the test waits for that mark and not just for the file.
  ASSERT_TRUE(eventually([&] {
    return std::filesystem::exists(out) && read_file(out).find("%%EOF") != std::string::npos;
  })) << read_file(server / "log/error_log") << output("lpstat -h " + server.sock + " -l -p -W all -o");
  std::string text;
  ASSERT_TRUE(eventually([&] {
    // The text goes into job.txt, so what run() returns is only what the program had to say. Empty
    // is taken as success; otherwise it is tried again.
    text = run("pdftotext -enc UTF-8 " + out + " " + (dir / "job.txt"));
    return text.empty();
  }));
  text = read_file(dir / "job.txt");
  EXPECT_NE(text.find("Hello from the editor"), std::string::npos) << text;
  EXPECT_NE(text.find("Grüße 漢字"), std::string::npos) << text;
  EXPECT_EQ(server.job_titles(), (std::vector<std::string>{"doc.txt"}));
}

TEST_F(CupsPrinter, ACancelledDocumentMakesNoJob) {
  HDC dc = CreateDC("CUPS", "kel-test", "CUPS:", nullptr);
  ASSERT_TRUE(dc);
  ASSERT_GT(Escape(dc, STARTDOC, 3, "gone", nullptr), 0);
  TextOut(dc, 0, 0, "never printed", -1);
  // A page is finished before the abort, so this also covers a driver that would hand over pages
  // as they are completed.
  Escape(dc, NEWFRAME, 0, nullptr, nullptr);
  Escape(dc, ABORTDOC, 0, nullptr, nullptr);
  DeleteDC(dc);
  EXPECT_TRUE(server.job_titles().empty());
  EXPECT_FALSE(std::filesystem::exists(server.job_file()));
}

TEST_F(CupsPrinter, TheSetupTakesCopiesAndMediaAndRefusesWhatIsNotSound) {
  HMODULE m = LoadLibrary("CUPS");
  auto edm = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(m, ORD_EXTDEVICEMODE));
  std::vector<unsigned char> data = driver_data("CUPS", "kel-test");
  // The unchanged copy is the input of each call below and data is the output, so comparing the
  // two shows whether a refused setup wrote anything.
  std::vector<unsigned char> before = data;
  auto* dm = reinterpret_cast<DEVMODE*>(data.data());
  // The driver's own part follows the public DEVMODE, at dmSize. It is read anew at each call, so
  // it gives the media as last written.
  auto media = [&] { return std::string(reinterpret_cast<CUPSDRIVEREXTRA*>(data.data() + dm->dmSize)->media); };

  for (const char* copies : {"0", "1000", "x"}) {
    hb->message_boxes.clear();
    // The dialog runs inside edm(), so its input has to be queued first: the value, Enter to
    // accept it, IDOK for the message box that refuses it, and Esc to leave the dialog, which is
    // still open. That Esc is why the result is IDCANCEL.
    hb->type(copies);
    hb->key("Enter");
    hb->answer(IDOK);
    hb->key("Esc");
    EXPECT_EQ(edm(0, m, dm, "kel-test", "CUPS:", as_devmode(before), nullptr, DM_PROMPT | DM_COPY | DM_MODIFY), IDCANCEL);
    ASSERT_EQ(hb->message_boxes.size(), 1u) << copies;
    EXPECT_NE(hb->message_boxes[0].text.find("Copies"), std::string::npos);
    EXPECT_EQ(data, before);
  }
  hb->message_boxes.clear();
  // The copies are valid this time, so the one message box must come from the media.
  hb->type("1");
  hb->key("Tab");
  hb->type("no-such-media");
  hb->key("Enter");
  hb->answer(IDOK);
  hb->key("Esc");
  EXPECT_EQ(edm(0, m, dm, "kel-test", "CUPS:", as_devmode(before), nullptr, DM_PROMPT | DM_COPY | DM_MODIFY), IDCANCEL);
  EXPECT_EQ(data, before);
  ASSERT_EQ(hb->message_boxes.size(), 1u);

  // No answer is queued here, since sound values bring up no message box.
  hb->type("3");
  hb->key("Tab");
  hb->type("iso_a5_148x210mm");
  hb->key("Enter");
  ASSERT_EQ(edm(0, m, dm, "kel-test", "CUPS:", as_devmode(before), nullptr, DM_PROMPT | DM_COPY | DM_MODIFY), IDOK);
  EXPECT_EQ(dm->dmCopies, 3);
  EXPECT_EQ(media(), "iso_a5_148x210mm");
  HDC dc = CreateDC("CUPS", "kel-test", "CUPS:", dm);
  // A5 is 148 mm wide: 148 / 25.4 * 720 gives 4195 pixels, less a margin of 180 on each side.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4195 - 360);  // the page is the media's
  DeleteDC(dc);
  // Nothing left over means that each dialog took just the keys and answers meant for it.
  EXPECT_EQ(hb->pending(), 0u);
}

TEST_F(CupsPrinter, ANameLongerThanTheDeviceFieldStillFindsItsDestination) {
  const std::string name = "kel-test-with-a-name-longer-than-the-device-field";
  ASSERT_EQ(run("lpadmin -h " + server.sock + " -p " + name + " -E -v kelfile:" + (server / "out/long.pdf")), "");
  // The list of destinations is remembered, so it must be dropped before the queue just added can
  // be found.
  platform::print::forget_destinations();
  EXPECT_EQ(platform::print::profile_string("devices", name), "CUPS,CUPS:");
  std::vector<unsigned char> data = driver_data("CUPS", name.c_str());
  ASSERT_FALSE(data.empty());
  // The name has 49 characters and the field holds 31 and a terminating null, so it is cut to
  // "kel-test-with-a-name-longer-tha".
  EXPECT_EQ(std::string(as_devmode(data)->dmDeviceName), name.substr(0, CCHDEVICENAME - 1));
  // The name as a record of 32 characters keeps it still prints there.
  HDC dc = CreateDC("CUPS", name.substr(0, CCHDEVICENAME - 1).c_str(), "CUPS:", as_devmode(data));
  ASSERT_TRUE(dc);
  ASSERT_GT(Escape(dc, STARTDOC, 4, "long", nullptr), 0);
  TextOut(dc, 0, 0, "to the long name", -1);
  Escape(dc, NEWFRAME, 0, nullptr, nullptr);
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);
  EXPECT_TRUE(eventually([&] { return std::filesystem::exists(server / "out/long.pdf"); }));
}

}  // namespace
