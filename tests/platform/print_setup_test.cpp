// The drivers' setup dialogs driven by keys: what OK takes, that Cancel and a refused field
// leave the caller's data exactly as it was.
#include "dialog_fixture.h"
#include "print_fixture.h"

using namespace printtest;

namespace {

// A dialog runs inside the driver's call and returns only once it is closed, so each test queues
// its keys and answers on hb first and calls the driver afterwards.
class SetupDialog : public dlgtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    platform::print::set_profile_path(dir / "win.ini");
    platform::print::reset_print_system();
  }
  void TearDown() override { platform::print::set_profile_path(""); }

  // Runs the driver's dialog over data (made fresh when empty); gives its answer.
  int prompt(const char* driver, const char* device, std::vector<unsigned char>& data) {
    HMODULE m = LoadLibrary(driver);
    auto edm = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(m, ORD_EXTDEVICEMODE));
    // Only an empty vector is filled. Passing one back from an earlier call opens the dialog on
    // what was chosen then.
    if (data.empty()) data = driver_data(driver, device);
    // This copy is both the driver's input and the reference for the tests: the driver reads
    // before and writes data, so after Cancel the two must still be equal.
    before = data;
    return edm(frame, m, reinterpret_cast<DEVMODE*>(data.data()), device, "FILE:",
               reinterpret_cast<DEVMODE*>(before.data()), nullptr, DM_PROMPT | DM_COPY | DM_MODIFY);
  }
  static const char* output(const std::vector<unsigned char>& d) {
    // The driver's own part follows directly after the DEVMODE. The pointer leads into the vector
    // and lasts only as long as its storage.
    return reinterpret_cast<const FILEDRIVEREXTRA*>(d.data() + sizeof(DEVMODE))->output;
  }

  // Declared before cwd and no_cups, whose initialisers use it; members are destroyed in reverse,
  // so dir goes after them.
  TempDir dir;
  ScopedCwd cwd{dir.path()};
  // Points CUPS at a socket name in the test's own folder, which keeps the machine's real printers
  // out.
  ScopedEnv no_cups{"CUPS_SERVER", (dir / "no-print-system.sock").c_str()};
  std::vector<unsigned char> before;
};

TEST_F(SetupDialog, OkTakesTheFileThePaperAndTheOrientation) {
  std::vector<unsigned char> data;
  hb->type("out.pdf");
  hb->keys({"Tab", "Down", "Tab", "Space", "Enter"});
  ASSERT_EQ(prompt("PDF", "PDF", data), IDOK);
  const DEVMODE* dm = as_devmode(data);
  EXPECT_EQ(output(data), dir / "out.pdf");  // a full name: the folder may change before printing
  EXPECT_EQ(dm->dmPaperSize, DMPAPER_A5);
  EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
  // No key may be left over, which would mean that the dialog closed before reading them all.
  EXPECT_EQ(hb->pending(), 0u);

  // The dialog shows what the data holds; clearing the name goes back to the document's.
  hb->keys({"Home", "Shift+End", "Del", "Enter"});
  ASSERT_EQ(prompt("PDF", "PDF", data), IDOK);
  EXPECT_STREQ(output(data), "");
  EXPECT_EQ(as_devmode(data)->dmPaperSize, DMPAPER_A5);
}

TEST_F(SetupDialog, CancelLeavesTheDataAsItWas) {
  std::vector<unsigned char> data;
  hb->type("changed.txt");
  hb->keys({"Tab", "Space", "Esc"});
  // The driver is called directly here to give it no input data and an output filled with a
  // pattern; a single byte written on Cancel would show, even a zero.
  std::vector<unsigned char> out(sizeof(DEVMODE) + sizeof(FILEDRIVEREXTRA), 0xAB);
  HMODULE m = LoadLibrary("TEXT");
  auto edm = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(m, ORD_EXTDEVICEMODE));
  EXPECT_EQ(edm(frame, m, reinterpret_cast<DEVMODE*>(out.data()), "Text", "FILE:", nullptr, nullptr,
                DM_PROMPT | DM_COPY),
            IDCANCEL);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](unsigned char c) { return c == 0xAB; }));
}

TEST_F(SetupDialog, AFieldThatIsNotSoundIsReportedAndTheDialogStays) {
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    std::string typed, said;
  };
  for (const Case& c : std::vector<Case>{{"no/such/folder/x.pdf", "does not exist"},
                                         {"folder", "is a folder"},
                                         {std::string(5000, 'a'), "too long"}}) {
    std::vector<unsigned char> data = driver_data("PDF", "PDF", "/tmp/kept.pdf");
    // The count of one below is for each case, so the boxes of the case before must go.
    hb->message_boxes.clear();
    hb->keys({"Home", "Shift+End", "Del"});
    hb->paste(c.typed);
    // Enter is refused with a message box, IDOK answers that box, and Esc then closes the dialog
    // that stayed open. Had Enter closed it, the result would not be IDCANCEL.
    hb->key("Enter");
    hb->answer(IDOK);
    hb->key("Esc");
    EXPECT_EQ(prompt("PDF", "PDF", data), IDCANCEL) << c.said;
    ASSERT_EQ(hb->message_boxes.size(), 1u) << c.said;
    EXPECT_NE(hb->message_boxes[0].text.find(c.said), std::string::npos) << hb->message_boxes[0].text;
    EXPECT_EQ(data, before) << c.said;
    EXPECT_EQ(hb->pending(), 0u);
  }
}

TEST_F(SetupDialog, TheOlderEntryKeepsWhatIsChosenForThePort) {
  HMODULE m = LoadLibrary("TEXT");
  auto dmode = reinterpret_cast<LPFNOLDDEVMODE>(GetProcAddress(m, ORD_DEVICEMODE));
  ASSERT_TRUE(dmode);
  // What is kept for a port outlives the dialog call, so it is cleared here and again at the end,
  // to keep this test and others apart.
  SetEnvironment("FILE:", nullptr, 0);
  hb->key("Esc");
  EXPECT_EQ(dmode(frame, m, "Text", "FILE:"), IDCANCEL);
  EXPECT_EQ(GetEnvironment("FILE:", nullptr, 0), 0);  // nothing kept
  hb->type("kept.txt");
  hb->key("Enter");
  ASSERT_EQ(dmode(frame, m, "Text", "FILE:"), IDOK);
  // A null buffer asks for the size only, and 0 means that nothing is kept; the second call
  // fetches the bytes.
  int n = GetEnvironment("FILE:", nullptr, 0);
  ASSERT_EQ(n, static_cast<int>(sizeof(DEVMODE) + sizeof(FILEDRIVEREXTRA)));
  std::vector<unsigned char> env(static_cast<size_t>(n));
  EXPECT_EQ(GetEnvironment("FILE:", env.data(), n), n);
  EXPECT_EQ(output(env), dir / "kept.txt");
  // Nothing is typed this time, so the name can only come from what was kept for the port.
  hb->key("Enter");  // shown again with what was kept
  ASSERT_EQ(dmode(frame, m, "Text", "FILE:"), IDOK);
  GetEnvironment("FILE:", env.data(), n);
  EXPECT_EQ(output(env), dir / "kept.txt");
  SetEnvironment("FILE:", nullptr, 0);
}

}  // namespace
