// Page Setup, Printer Setup and Printer Font driven by keys: what they show, what they store,
// what they refuse, and that Cancel changes nothing.
#include <cstring>

#include "print_fixture.h"

namespace startup_test {
namespace {

class PrintDialogs : public PrintTest {
 protected:
  // Runs command with keys; the screen is read at the marks (when the dialog waits).
  void RUN_KEYS(void (*command)(), const std::vector<std::string>& keys, const std::vector<int>& answers = {}) {
    hb->message_boxes.clear();
    for (int a : answers) hb->answer(a);
    for (const std::string& k : keys) {
      if (k == "<look>") hb->screen_mark();
      else hb->key(k);
    }
    screens.clear();
    hb->on_screen = [this] { screens.push_back(hb->screen_text()); };
    command();
    hb->on_screen = nullptr;
    EXPECT_TRUE(hb->script_empty()) << "the dialog left keys unread";
  }
  PRINTERRECORD RECORD() const {
    PRINTERRECORD r;
    EXPECT_TRUE(LOAD_PRINTER(HMEMPS1, r));
    return r;
  }
  std::vector<std::string> screens;
};

// Page Setup's fields, in their keyboard order: header, footer, top, bottom, left, right.
TEST_F(PrintDialogs, PageSetupStoresWhatIsTypedInInches) {
  OPEN({"a"});
  RUN_KEYS(PAGE_SETUP, TYPED("%f page %p") + TABS(1) + TYPED("-%p-") + TABS(1) + TYPED("1") + TABS(1) +
                           TYPED("0.75") + TABS(1) + TYPED("1.5") + TABS(1) + TYPED("0.25") + std::vector<std::string>{"Enter"});
  EXPECT_TRUE(BOXES().empty());
  EXPECT_EQ(CONFIG.prheader, "%f page %p");
  EXPECT_EQ(CONFIG.prfooter, "-%p-");
  EXPECT_EQ(CONFIG.prtop, 1440);
  EXPECT_EQ(CONFIG.prbottom, 1080);
  EXPECT_EQ(CONFIG.prleft, 2160);
  EXPECT_EQ(CONFIG.prright, 360);
}

TEST_F(PrintDialogs, PageSetupShowsTheSettingsAndCancelKeepsThem) {
  OPEN({"a"});
  CONFIG.prheader = "%f %d";
  CONFIG.prfooter = "Page %p";
  ConfigInfo before = CONFIG;
  RUN_KEYS(PAGE_SETUP, std::vector<std::string>{"<look>"} + TYPED("changed") + TABS(2) + TYPED("3") + std::vector<std::string>{"Esc"});
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find("%f %d"), std::string::npos) << screens[0];
  EXPECT_NE(screens[0].find("Page %p"), std::string::npos);
  EXPECT_NE(screens[0].find("0.50"), std::string::npos) << "720 twips in inches";
  EXPECT_NE(screens[0].find("0.00"), std::string::npos);
  EXPECT_TRUE(CONFIG == before);
}

TEST_F(PrintDialogs, PageSetupInCentimetresWhereTheSystemIsMetric) {
  SETTINGS("Text,TEXT,FILE:", "[intl]\niMeasure=0\n");
  START({WRITE("doc.txt", "a\n")});
  RUN_KEYS(PAGE_SETUP, std::vector<std::string>{"<look>"} + TABS(2) + TYPED("2") + std::vector<std::string>{"Enter"});
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find("1.27"), std::string::npos) << "720 twips in centimetres\n" << screens[0];
  EXPECT_EQ(CONFIG.prtop, 1134);
  EXPECT_EQ(CONFIG.prbottom, 720) << "shown as 1.27 and read back unchanged";
}

TEST_F(PrintDialogs, PageSetupRefusesMarginsBeyondThePage) {
  // The TEXT printer's page is 8 by 11 inches.
  struct Case {
    int field;  // tabs from the header
    const char* typed;
    const char* refusal;  // null: stored
  } cases[] = {
      {2, "6", nullptr},  // 6 and 0.5 of 11 inches
      {2, "10.49", nullptr},
      {2, "10.5", "The top and bottom margins leave no room on the page."},
      {4, "8.5", "The left and right margins leave no room on the page."},
      {5, "9", "The left and right margins leave no room on the page."},
      {3, "23", "A margin must lie between 0 and the size of the page."},  // past 16 bits of twips
      {4, "-1", "A margin must lie between 0 and the size of the page."},
  };
  for (const Case& c : cases) {
    OPEN({"a"});
    ConfigInfo before = CONFIG;
    std::vector<std::string> keys = TABS(c.field) + TYPED(c.typed) + std::vector<std::string>{"Enter"};
    if (c.refusal) keys = keys + std::vector<std::string>{"Esc"};  // the refusal leaves the dialog open
    RUN_KEYS(PAGE_SETUP, keys, {IDOK});
    if (!c.refusal) {
      EXPECT_TRUE(BOXES().empty()) << c.typed;
      EXPECT_EQ(CONFIG.prtop, ASCIITOTWIPS(c.typed)) << c.typed;
    } else {
      EXPECT_EQ(BOXES(), std::vector<std::string>{c.refusal}) << c.typed;
      EXPECT_TRUE(CONFIG == before) << c.typed << ": nothing is stored";
    }
    AGAIN();
  }
}

// The printers of the system's list, one entry per port.
const char kDevices[] =
    "[devices]\n"
    "Twin=TEXT,FILE:,LPT2:\n"
    "Nowhere=TEXT,None\n"
    "Ghost=CUPS,CUPS:\n"
    "Odd=NODRIVER,LPT1:\n";

TEST_F(PrintDialogs, PrinterSetupListsEveryPortButTheNullPort) {
  SETTINGS("Text,TEXT,FILE:", kDevices);
  START({WRITE("doc.txt", "a\n")});
  HGLOBAL old = HMEMPS1;
  RUN_KEYS(PRINTER_SETUP, {"<look>", "Esc"});
  ASSERT_EQ(screens.size(), 1u);
  const std::string& s = screens[0];
  for (const char* shown : {"Twin on FILE:", "Twin on LPT2:", "Text on FILE:", "PDF on FILE:", "Ghost on CUPS:"})
    EXPECT_NE(s.find(shown), std::string::npos) << shown << "\n" << s;
  EXPECT_EQ(s.find("Nowhere"), std::string::npos) << "its only port is the null port";
  EXPECT_EQ(s.find("TEXT,"), std::string::npos) << "the part after the tab stays out of sight";
  EXPECT_EQ(HMEMPS1, old);
}

TEST_F(PrintDialogs, PrinterSetupChoosesAPrinterWithItsDriversDefaults) {
  SETTINGS("Text,TEXT,FILE:", kDevices);
  START({WRITE("doc.txt", "a\n")});
  EXPECT_EQ(RECORD().kind, 0) << "the default printer has no driver data yet";
  // The list: Twin on FILE:, Twin on LPT2:, Ghost, Odd, then the system's; Text is selected.
  RUN_KEYS(PRINTER_SETUP, {"Home", "Down", "Enter"});
  EXPECT_TRUE(BOXES().empty());
  PRINTERRECORD r = RECORD();
  EXPECT_EQ(r.device, "Twin");
  EXPECT_EQ(r.port, "LPT2:");
  EXPECT_EQ(r.driver, "TEXT.DRV");
  EXPECT_EQ(r.kind, 1) << "the driver was asked for its settings without a prompt";
  ASSERT_GE(r.data.size(), sizeof(DEVMODE));
  DEVMODE dm;
  std::memcpy(&dm, r.data.data(), sizeof dm);
  EXPECT_STREQ(dm.dmDeviceName, "Twin");
  // It prints.
  CONFIG.prheader = CONFIG.prfooter = "";
  PRINT();
  EXPECT_EQ(PAGES().at(0).at(3), "a");
}

TEST_F(PrintDialogs, ADoubleClickInThePrinterListActsAsOK) {
  SETTINGS("Text,TEXT,FILE:", kDevices);
  START({WRITE("doc.txt", "a\n")});
  RUN_KEYS(PRINTER_SETUP, {"<look>", "Esc"});
  ASSERT_EQ(screens.size(), 1u);
  // Where the screen shows the second port of Twin: its row, and its column counted in
  // characters (the box around it is drawn in characters of several bytes, one cell each).
  int row = 0, column = -1;
  std::istringstream rows(screens[0]);
  for (std::string text; column < 0 && std::getline(rows, text); ++row) {
    size_t at = text.find("Twin on LPT2:");
    if (at == std::string::npos) continue;
    column = 0;
    for (size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  }
  ASSERT_GE(column, 0);
  --row;
  hb->click(column + 2, row);
  hb->click(column + 2, row);
  PRINTER_SETUP();
  EXPECT_EQ(RECORD().port, "LPT2:");
}

TEST_F(PrintDialogs, PrinterSetupReportsADriverThatFailsAndKeepsThePrinter) {
  SETTINGS("Text,TEXT,FILE:", kDevices);
  START({WRITE("doc.txt", "a\n")});
  RUN_KEYS(PRINTER_SETUP, {"Enter"});  // Text, with its defaults
  PRINTERRECORD before = RECORD();
  HGLOBAL old = HMEMPS1;
  struct Case {
    const char* keys;  // Down presses from the first entry
    const char* message;
  } cases[] = {
      {"2", "The printer driver's setup failed."},  // Ghost: no such destination
      {"3", "Cannot find printer driver."},          // Odd
  };
  for (const Case& c : cases) {
    std::vector<std::string> keys = {"Home"};
    for (int i = 0; i < c.keys[0] - '0'; ++i) keys.push_back("Down");
    RUN_KEYS(PRINTER_SETUP, keys + std::vector<std::string>{"Enter", "Esc"}, {IDOK});
    EXPECT_EQ(BOXES(), std::vector<std::string>{c.message});
    EXPECT_EQ(HMEMPS1, old);
    PRINTERRECORD now = RECORD();
    EXPECT_EQ(now.device, before.device);
    EXPECT_EQ(now.data, before.data) << "the printer's data stay exactly as they were";
  }
}

TEST_F(PrintDialogs, PrinterSetupCancelledAfterSetupKeepsThePrinter) {
  SETTINGS("Text,TEXT,FILE:", kDevices);
  START({WRITE("doc.txt", "a\n")});
  HGLOBAL old = HMEMPS1;
  PRINTERRECORD before = RECORD();
  // Setup on Twin, whatever its driver's dialog answers, then Cancel.
  RUN_KEYS(PRINTER_SETUP, {"Home", "Alt+S", "Esc", "Esc"});
  EXPECT_EQ(HMEMPS1, old);
  PRINTERRECORD now = RECORD();
  EXPECT_EQ(now.device, before.device);
  EXPECT_EQ(now.kind, before.kind);
}

// The driver asked with its dialog shown: a Cancel there, or a driver that fails before
// showing it, leaves the record in the same block with the same bytes.
TEST_F(PrintDialogs, ADriversDialogCancelledOrFailedLeavesTheRecordAsItWas) {
  SETTINGS("Text,TEXT,FILE:", kDevices);
  START({WRITE("doc.txt", "a\n")});
  ASSERT_EQ(SETUPNEWPRINTER(&HMEMPS1, 0, "Text=TEXT,FILE:"), 0);  // a record with driver data
  struct Case {
    const char* entry;
    std::vector<std::string> keys;
    int result;
  } cases[] = {
      {"Text=TEXT,FILE:", TYPED("other.txt") + std::vector<std::string>{"Esc"}, 0},
      {"Twin=TEXT,LPT2:", {"Esc"}, 0},  // another device of the driver
      {"PDF=PDF,FILE:", {"Tab", "Down", "Esc"}, 0},  // another driver
      {"Ghost=CUPS,CUPS:", {}, 4},  // no such destination: no dialog
  };
  for (const Case& c : cases) {
    HGLOBAL old = HMEMPS1;
    PRINTERRECORD before = RECORD();
    hb->keys(c.keys);
    EXPECT_EQ(SETUPNEWPRINTER(&HMEMPS1, HWNDFRAME, c.entry), c.result) << c.entry;
    EXPECT_TRUE(hb->script_empty()) << c.entry;
    EXPECT_EQ(HMEMPS1, old) << c.entry;
    PRINTERRECORD now = RECORD();
    EXPECT_EQ(now.device, before.device) << c.entry;
    EXPECT_EQ(now.driver, before.driver) << c.entry;
    EXPECT_EQ(now.port, before.port) << c.entry;
    EXPECT_EQ(now.kind, before.kind) << c.entry;
    EXPECT_EQ(now.data, before.data) << c.entry;
  }
}

TEST_F(PrintDialogs, TheDriversSetupChoosesWhereThePagesGo) {
  SETTINGS("Text,TEXT,FILE:", kDevices);
  START({WRITE("doc.txt", "a\n")});
  // Setup on Text (selected as the printer in use): the driver's dialog takes the output file.
  RUN_KEYS(PRINTER_SETUP, std::vector<std::string>{"Alt+S", "<look>"} + TYPED("pages.txt") + std::vector<std::string>{"Enter", "Enter"});
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find("Text Setup"), std::string::npos) << screens[0];
  EXPECT_TRUE(BOXES().empty());
  EXPECT_EQ(RECORD().device, "Text");
  CONFIG.prheader = CONFIG.prfooter = "";
  PRINT();
  EXPECT_EQ(PAGES("pages.txt").at(0).at(3), "a");
  EXPECT_FALSE(std::filesystem::exists(dir / "doc.txt.txt"));
  // Setup again, OK in the driver's dialog, then Cancel: the printer stays as it was.
  HGLOBAL old = HMEMPS1;
  PRINTERRECORD before = RECORD();
  RUN_KEYS(PRINTER_SETUP, std::vector<std::string>{"Alt+S"} + TYPED("other.txt") + std::vector<std::string>{"Enter", "Esc"});
  EXPECT_EQ(HMEMPS1, old);
  EXPECT_EQ(RECORD().data, before.data);
}

TEST_F(PrintDialogs, AnotherDriverDoesNotTakeTheOldDriversData) {
  SETTINGS("Text,TEXT,FILE:", kDevices);
  START({WRITE("doc.txt", "a\n")});
  // A record of the TEXT driver whose own data name an output file.
  RUN_KEYS(PRINTER_SETUP, {"Enter"});
  PRINTERRECORD text = RECORD();
  ASSERT_GE(text.data.size(), sizeof(DEVMODE) + sizeof(FILEDRIVEREXTRA));
  DEVMODE dm;
  std::memcpy(&dm, text.data.data(), sizeof dm);
  std::strcpy(reinterpret_cast<char*>(text.data.data()) + dm.dmSize, "/elsewhere/out.txt");
  GlobalFree(HMEMPS1);
  HMEMPS1 = STORE_PRINTER(text);
  RUN_KEYS(PRINTER_SETUP, {"P", "Enter"});
  PRINTERRECORD pdf = RECORD();
  ASSERT_EQ(pdf.device, "PDF");
  std::memcpy(&dm, pdf.data.data(), sizeof dm);
  ASSERT_GE(pdf.data.size(), static_cast<size_t>(dm.dmSize) + sizeof(FILEDRIVEREXTRA));
  EXPECT_STREQ(reinterpret_cast<const char*>(pdf.data.data()) + dm.dmSize, "");
  // Back to a TEXT printer from the same driver keeps its own data.
  GlobalFree(HMEMPS1);
  HMEMPS1 = STORE_PRINTER(text);
  RUN_KEYS(PRINTER_SETUP, {"Home", "Enter"});
  PRINTERRECORD twin = RECORD();
  ASSERT_EQ(twin.device, "Twin");
  EXPECT_STREQ(reinterpret_cast<const char*>(twin.data.data()) + dm.dmSize, "/elsewhere/out.txt");
}

TEST_F(PrintDialogs, PrinterEntriesOfAnyLengthAreKeptWhole) {
  const std::string name = "Long" + std::string(300, 'n'), port = "FILE" + std::string(100, 'p') + ":";
  SETTINGS(name + ",TEXT," + port, "[devices]\n" + name + "=TEXT," + port + "\n");
  START({WRITE("doc.txt", "a\n")});
  PRINTERRECORD r = RECORD();
  EXPECT_EQ(r.device, name);
  EXPECT_EQ(r.port, port);
  EXPECT_EQ(r.driver, "TEXT");
  // The dialog selects it as the printer in use and keeps it whole.
  RUN_KEYS(PRINTER_SETUP, {"Enter"});
  r = RECORD();
  EXPECT_EQ(r.device, name);
  EXPECT_EQ(r.port, port);
  EXPECT_EQ(r.driver, "TEXT.DRV");
  CONFIG.prheader = CONFIG.prfooter = "";
  PRINT();
  EXPECT_EQ(PAGES().at(0).at(3), "a");
}

TEST_F(PrintDialogs, PrinterFontOnTheTextPrinter) {
  OPEN({"a"});
  // Page Setup's Font button; nothing chosen yet: OK asks for a face.
  RUN_KEYS(PAGE_SETUP, {"Alt+N", "<look>", "Enter", "Home", "Enter", "Esc"}, {IDOK});
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find("Text"), std::string::npos) << screens[0];
  EXPECT_EQ(BOXES(), std::vector<std::string>{"No font selected"});
  EXPECT_EQ(CONFIG.prfontname, "Text");
  EXPECT_EQ(CONFIG.prpoints, 12) << "the one size of the face, selected with it";
  ASSERT_EQ(FONTLIST, std::vector<std::string>{"Text"});
  EXPECT_EQ(SIZELIST, std::vector<int16_t>{12});
  // Page Setup's Cancel keeps what the font dialog stored.
  EXPECT_EQ(CONFIG.prfontname, "Text");
}

TEST_F(PrintDialogs, PrinterFontOfAScalableFace) {
  OPEN({"a"}, "PDF,PDF,FILE:");
  RUN_KEYS(PAGE_SETUP, {"Alt+N", "Home", "Tab", "End", "Enter", "Esc"});
  EXPECT_TRUE(BOXES().empty());
  ASSERT_FALSE(FONTLIST.empty());
  EXPECT_EQ(CONFIG.prfontname, FONTLIST[0]);
  EXPECT_EQ(SIZELIST, (std::vector<int16_t>{6, 8, 10, 12, 14, 16, 18, 24, 32}));
  EXPECT_EQ(CONFIG.prpoints, 32);
  EXPECT_LE(FONTLIST.size(), static_cast<size_t>(NFONTLIST));
  for (size_t i = 0; i < FONTLIST.size(); ++i)
    EXPECT_EQ(std::count(FONTLIST.begin(), FONTLIST.end(), FONTLIST[i]), 1) << FONTLIST[i] << " is listed once";
}

TEST_F(PrintDialogs, PrinterFontCancelChangesNothing) {
  OPEN({"a"});
  CONFIG.prfontname = "TEXT";  // another case than the printer's name: still selected
  CONFIG.prpoints = 12;
  RUN_KEYS(PAGE_SETUP, {"Alt+N", "Esc", "Alt+N", "Enter", "Esc"});
  EXPECT_TRUE(BOXES().empty()) << "the stored face and size were selected on opening";
  EXPECT_EQ(CONFIG.prfontname, "Text") << "OK takes the printer's name of the face";
  EXPECT_EQ(CONFIG.prpoints, 12);
}

TEST_F(PrintDialogs, LineHeightOfAPointSize) {
  OPEN({"a"});
  HDC dc = CREATEPRINTERDC(HMEMPS1);
  ASSERT_TRUE(dc);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  DeleteDC(dc);
  EXPECT_EQ(GET_LFHEIGHT(0), 0);
  for (int points : {6, 10, 11, 32, 500}) EXPECT_EQ(GET_LFHEIGHT(points), points * dpi / 72) << points;
  GlobalFree(HMEMPS1);
  HMEMPS1 = 0;
  EXPECT_EQ(GET_LFHEIGHT(10), 0) << "without a printer";
}

}  // namespace
}  // namespace startup_test
