// The Options menu's dialogs driven by keys: valid values are stored, values out of range
// are refused (with a message where one is due) and change nothing.
#include "kel/editing/undo.h"
#include "kel/options/options.h"
#include "model_fixture.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

class OptionsTest : public EditorTest {
 protected:
  // Runs the dialog of `command` with the keys given; `answers` go to its message boxes.
  void RUNDIALOG(void (*command)(), const std::vector<std::string>& keys,
                 const std::vector<int>& answers = {}) {
    hb->message_boxes.clear();
    for (int a : answers) hb->answer(a);
    hb->keys(keys);
    command();
    EXPECT_TRUE(hb->script_empty()) << "the dialog left keys unread";
  }
};

struct EditCase {
  const char* name;
  std::vector<std::string> keys;
  uint16_t tabsize, expandtabs, autoindent, rmargin;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// From the defaults: tab spacing 8, no expansion, no indentation, margin 65.
const EditCase kEditCases[] = {
    {"every field", {"4", "Tab", "Space", "Tab", "Space", "Tab", "7", "2", "Enter"}, 4, 1, 1, 72},
    {"tab spacing 1", {"1", "Enter"}, 1, 0, 0, 65},
    {"tab spacing 16", {"1", "6", "Enter"}, 16, 0, 0, 65},
    {"tab spacing 17 is ignored", {"1", "7", "Enter"}, 8, 0, 0, 65},
    {"tab spacing 0 is ignored", {"0", "Enter"}, 8, 0, 0, 65},
    {"tab spacing not a number", {"x", "Enter"}, 8, 0, 0, 65},
    {"an empty tab spacing", {"BkSp", "Enter"}, 8, 0, 0, 65},
    {"margin 0", {"Tab", "Tab", "Tab", "0", "Enter"}, 8, 0, 0, 0},
    {"margin 65535", {"Tab", "Tab", "Tab", "6", "5", "5", "3", "5", "Enter"}, 8, 0, 0, 65535},
    {"margin past 16 bits", {"Tab", "Tab", "Tab", "6", "5", "5", "3", "6", "Enter"}, 8, 0, 0, 65},
    {"margin with a sign", {"Tab", "Tab", "Tab", "-", "1", "Enter"}, 8, 0, 0, 65},
    {"cancelled", {"4", "Tab", "Space", "Esc"}, 8, 0, 0, 65},
};

class EditDefaults : public OptionsTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditDefaults, StoredForNewBuffersOnly) {
  const EditCase& c = GetParam();
  START();
  BUFFER* open = CURBP;
  RUNDIALOG(SETEDITOPTIONS, c.keys);
  EXPECT_TRUE(BOXES().empty()) << "values out of range are ignored without a word";
  EXPECT_EQ(CONFIG.tabsize, c.tabsize);
  EXPECT_EQ(CONFIG.expandtabs, c.expandtabs);
  EXPECT_EQ(CONFIG.autoindent, c.autoindent);
  EXPECT_EQ(CONFIG.rmargin, c.rmargin);
  // The buffer open before keeps what it had; the next one takes the defaults.
  EXPECT_EQ(open->tabsize, 8);
  EXPECT_EQ(open->rmargin, 65);
  ASSERT_TRUE(NEW_FILE());
  EXPECT_EQ(CURBP->tabsize, c.tabsize);
  EXPECT_EQ(CURBP->rmargin, c.rmargin);
}

INSTANTIATE_TEST_SUITE_P(Options, EditDefaults, ::testing::ValuesIn(kEditCases),
                         model_test::CASENAME<EditCase>);

TEST(Extension, KeptAsTypedWithoutItsDot) {
  struct Case {
    const char* typed;
    const char* stored;  // from "OLD"
  } cases[] = {
      {"c", "c"},     {".c", "c"},     {"C", "C"},         {".txt", "txt"}, {".TxT", "TxT"},
      {"txt", "txt"}, {"txt1", "OLD"}, {"", "OLD"},        {".", "OLD"},    {"abcde", "OLD"},
      {".html", "OLD"},
  };
  for (const Case& c : cases) {
    CONFIG.defext = "OLD";
    SET_EXTENSION(c.typed);
    EXPECT_EQ(CONFIG.defext, c.stored) << '"' << c.typed << '"';
  }
  CONFIG = ConfigInfo{};
}

// Tab stops of File Defaults, from the key file: start-up folder, extension, tag file,
// alternate help, the three check boxes, the minutes, the changes.
TEST_F(OptionsTest, FileDefaultsKeepNamesAsTypedAndWithinTheirField) {
  START();
  CONFIG.striptrailing = 0;
  CONFIG.backup = 1;
  std::string longname(200, 'n');
  RUNDIALOG(SETFILEOPTIONS, TYPED("keys/My.Key") + TABS(1) + TYPED("/tmp/Work") + TABS(1) +
                                TYPED(".Txt") + TABS(1) + TYPED(longname) + TABS(1) +
                                TYPED("help/Alt.hlp") + TABS(1) + std::vector<std::string>{"Space", "Tab", "Space", "Tab", "Space"} +
                                TABS(1) + TYPED("2") + TABS(1) + TYPED("0") + std::vector<std::string>{"Enter"});
  EXPECT_TRUE(BOXES().empty());
  EXPECT_EQ(CONFIG.keyfile, "keys/My.Key");
  EXPECT_EQ(CONFIG.startdir, "/tmp/Work");
  EXPECT_EQ(CONFIG.defext, "Txt");
  EXPECT_EQ(CONFIG.tagfile, std::string(127, 'n')) << "the field holds what the settings file holds";
  EXPECT_EQ(CONFIG.althelp, "help/Alt.hlp");
  EXPECT_EQ(CONFIG.striptrailing, 1);
  EXPECT_EQ(CONFIG.backup, 0);
  EXPECT_EQ(CONFIG.locking, 1);
  EXPECT_EQ(CONFIG.asinterval, 120000u);
  EXPECT_EQ(CONFIG.asnchanges, 0);
}

// The default extension, once set, is taken away by emptying its box; a text that is no
// extension still leaves it as it was.
TEST_F(OptionsTest, FileDefaultsEmptyExtensionClearsIt) {
  START();
  const struct {
    const char* typed;
    const char* stored;  // from "c"
  } cases[] = {{"", ""}, {"txt1", "c"}, {"h", "h"}};
  for (const auto& c : cases) {
    CONFIG.defext = "c";
    RUNDIALOG(SETFILEOPTIONS, TABS(2) + TYPED(c.typed) + std::vector<std::string>{"Enter"});
    EXPECT_EQ(CONFIG.defext, c.stored) << '"' << c.typed << '"';
  }
}

TEST_F(OptionsTest, FileDefaultsRefuseAutosaveValuesThatAreNoNumber) {
  START();
  CONFIG.asinterval = 90000;  // shown rounded down
  CONFIG.asnchanges = 5;
  CONFIG.locking = 0;
  std::string before = CONFIG.keyfile;
  // Minutes not a number: the message, and the dialog waits with the minutes selected.
  RUNDIALOG(SETFILEOPTIONS,
            TYPED("Other.key") + TABS(8) + TYPED("x") + std::vector<std::string>{"Enter", "Esc"},
            {IDOK});
  EXPECT_EQ(BOXES(), std::vector<std::string>{"Invalid entry"});
  EXPECT_EQ(CONFIG.asinterval, 90000u);
  // The names before the minutes are taken already.
  EXPECT_EQ(CONFIG.keyfile, "Other.key");
  // Minutes past what 32 bits of milliseconds hold are refused too.
  RUNDIALOG(SETFILEOPTIONS, TABS(8) + TYPED("71583") + std::vector<std::string>{"Enter", "Esc"},
            {IDOK});
  EXPECT_EQ(BOXES(), std::vector<std::string>{"Invalid entry"});
  EXPECT_EQ(CONFIG.asinterval, 90000u);
  // Changes not a number: the minutes are stored, the changes and locking are not; typing over
  // the selected changes and OK then ends the dialog.
  RUNDIALOG(SETFILEOPTIONS,
            TABS(7) + std::vector<std::string>{"Space", "Tab"} + TYPED("3") + TABS(1) +
                TYPED("-2") + std::vector<std::string>{"Enter", "9", "Enter"},
            {IDOK});
  EXPECT_EQ(BOXES(), std::vector<std::string>{"Invalid entry"});
  EXPECT_EQ(CONFIG.asinterval, 180000u);
  EXPECT_EQ(CONFIG.asnchanges, 9);
  EXPECT_EQ(CONFIG.locking, 1);
  // Opening and pressing OK stores the minutes shown: whole minutes.
  CONFIG.asinterval = 90000;
  RUNDIALOG(SETFILEOPTIONS, {"Enter"});
  EXPECT_EQ(CONFIG.asinterval, 60000u);
}

struct UndoCase {
  const char* typed;
  int levels;  // -1: refused, the dialog stays
};

TEST_F(OptionsTest, PreferencesUndoLevels) {
  const UndoCase cases[] = {{"300", 300}, {"0", 0}, {"7", 7}, {"301", -1}, {"-1", -1},
                            {"x", -1},    {"", -1}};
  START();
  for (const UndoCase& c : cases) {
    CONFIG.undolevels = 100;
    CONFIG.cutline = 0;
    // The cut-line box checked (its mnemonic clicks it), then the undo levels.
    std::vector<std::string> keys = {"Alt+C", "Alt+L"};
    keys = keys + TYPED(c.typed) + std::vector<std::string>{"Enter"};
    if (c.levels < 0) keys.push_back("Esc");
    RUNDIALOG(SETDISPLAYOPTIONS, keys, {IDOK});
    if (c.levels < 0) {
      EXPECT_EQ(BOXES(), std::vector<std::string>{"Undo Levels must be in the range 0-300."})
          << c.typed;
      EXPECT_EQ(CONFIG.undolevels, 100) << c.typed;
    } else {
      EXPECT_TRUE(BOXES().empty()) << c.typed;
      EXPECT_EQ(CONFIG.undolevels, c.levels) << c.typed;
    }
    EXPECT_EQ(CONFIG.cutline, 1) << c.typed << ": the check boxes are stored before the levels";
  }
}

TEST_F(OptionsTest, PreferencesFontAndCursor) {
  START();
  ASSERT_EQ(CONFIG.fontkind, 0);
  ASSERT_EQ(CONFIG.caretshape, 2);
  HFONT before = HDOCUMENTFONT;
  // Cancel puts back the font, the shape and the blinking.
  RUNDIALOG(SETDISPLAYOPTIONS, {"Alt+A", "Alt+B", "Alt+K", "Esc"});
  EXPECT_EQ(CONFIG.fontkind, 0);
  EXPECT_EQ(CONFIG.caretshape, 2);
  EXPECT_EQ(CONFIG.caretblink, 1);
  EXPECT_EQ(HDOCUMENTFONT, before);
  // OK keeps them, and the views are laid out again in the new font's cells.
  CURWP->nrows = CURWP->ncols = 1;
  RUNDIALOG(SETDISPLAYOPTIONS, {"Alt+O", "Alt+U", "Alt+K", "Enter"});
  EXPECT_EQ(CONFIG.fontkind, 2);
  EXPECT_EQ(CONFIG.caretshape, 1);
  EXPECT_EQ(CONFIG.caretblink, 0);
  EXPECT_EQ(HDOCUMENTFONT, static_cast<HFONT>(GetStockObject(OEM_FIXED_FONT)));
  RECT r;
  GetClientRect(CURWP->hwnd, &r);
  EXPECT_EQ(CURWP->nrows, r.bottom / NCHARHEIGHT);
  EXPECT_EQ(CURWP->ncols, r.right / NCHARWIDTH);
  // The font in use chosen again: the views are left as they are.
  CURWP->nrows = CURWP->ncols = 1;
  RUNDIALOG(SETDISPLAYOPTIONS, {"Alt+B", "Enter"});
  EXPECT_EQ(CONFIG.caretshape, 0);
  EXPECT_EQ(CURWP->nrows, 1);
}

// What the three dialogs store is written with the session and read back by the next run.
TEST_F(OptionsTest, ChoicesComeBackInTheNextRun) {
  START();
  RUNDIALOG(SETDISPLAYOPTIONS, std::vector<std::string>{"Alt+O", "Alt+U", "Alt+L"} + TYPED("42") +
                                   std::vector<std::string>{"Enter"});
  RUNDIALOG(SETEDITOPTIONS, {"4", "Tab", "Space", "Enter"});
  RUNDIALOG(SETFILEOPTIONS, TYPED("Mine.key") + TABS(2) + TYPED(".Txt") + std::vector<std::string>{"Enter"});
  ASSERT_TRUE(BOXES().empty());
  hb->answer(IDNO);
  SendMessage(HWNDFRAME, WM_CLOSE, 0, 0);
  ASSERT_FALSE(IsWindow(HWNDFRAME));
  RESTART({}, {IDOK});
  EXPECT_EQ(CONFIG.fontkind, 2);
  EXPECT_EQ(CONFIG.caretshape, 1);
  EXPECT_EQ(CONFIG.undolevels, 42);
  EXPECT_EQ(CONFIG.tabsize, 4);
  EXPECT_EQ(CONFIG.expandtabs, 1);
  EXPECT_EQ(CONFIG.keyfile, "Mine.key");
  EXPECT_EQ(CONFIG.defext, "Txt");
}

// The row of the screen that shows `text`, or "" when none does.
std::string ROWWITH(platform::HeadlessBackend* hb, const std::string& text) {
  for (int y = 0; y < hb->height(); ++y)
    if (hb->row_text(y).find(text) != std::string::npos) return hb->row_text(y);
  return "";
}

// The font chosen in Preferences says how bytes that are not UTF-8 look; every view shows
// the new choice at once, the text keeps its bytes.
TEST_F(OptionsTest, TheFontChoiceRepaintsBytesThatAreNotUtf8) {
  WRITE("latin.txt", "one\n<\x80\xB0\xC9\xCD>\n");
  START({"latin.txt"});
  ASSERT_NE(ROWWITH(hb, "<€°ÉÍ>"), "") << hb->screen_text();
  hb->keys({"Alt+O", "P", "Alt+O", "Enter"});
  RUN();
  EXPECT_EQ(CONFIG.fontkind, 2);
  EXPECT_NE(ROWWITH(hb, "<Ç░╔═>"), "") << hb->screen_text();
  EXPECT_EQ(std::string(CURBP->firstp->nextp->text, CURBP->firstp->nextp->used), "<\x80\xB0\xC9\xCD>");
  // The cursor steps over one byte a cell.
  hb->keys({"Down", "End", "Left", "Left"});
  RUN();
  EXPECT_EQ(CURWP->doto, 4u);
  EXPECT_EQ(CURWP->col, 4u);
  hb->keys({"Alt+O", "P", "Alt+A", "Enter"});
  RUN();
  EXPECT_EQ(CONFIG.fontkind, 1);
  EXPECT_NE(ROWWITH(hb, "<€°ÉÍ>"), "") << hb->screen_text();
}

// The cursor's shape and blinking chosen in Preferences are what the terminal is asked to show.
TEST_F(OptionsTest, TheCaretChoiceReachesTheTerminal) {
  START();
  using platform::CursorShape;
  ASSERT_EQ(hb->cursor().shape, CursorShape::Bar);
  ASSERT_TRUE(hb->cursor().blink);
  struct Case {
    std::vector<std::string> keys;
    CursorShape shape;
    bool blink;
  } cases[] = {
      {{"Alt+U", "Alt+K", "Enter"}, CursorShape::Underline, false},
      {{"Alt+B", "Enter"}, CursorShape::Block, false},
      {{"Alt+V", "Alt+K", "Esc"}, CursorShape::Block, false},  // cancelled
      {{"Alt+K", "Enter"}, CursorShape::Block, true},
      {{"Alt+V", "Enter"}, CursorShape::Bar, true},
  };
  for (const Case& c : cases) {
    hb->keys({"Alt+O", "P"});
    hb->keys(c.keys);
    RUN();
    EXPECT_EQ(hb->cursor().shape, c.shape) << c.keys[0] << " " << CONFIG.caretshape;
    EXPECT_EQ(hb->cursor().blink, c.blink) << c.keys[0];
    EXPECT_TRUE(hb->cursor().visible) << c.keys[0];
  }
}

}  // namespace
}  // namespace startup_test
