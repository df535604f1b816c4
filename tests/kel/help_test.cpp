// Help in the whole editor: F1 opens the viewer at the index, links are followed and Back
// returns, the search finds topics by title and keyword, Esc closes; each dialog's topic exists;
// Shift+F1 shows the manual's page of the word at the cursor.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>

#include "kel/options/options.h"
#include "kel/resources/dialog_keys.h"
#include "kel/resources/dialog_options.h"
#include "kel/tools/help.h"
#include "platform/help/help_doc.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

std::string READ(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class HelpTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    SZHELPFILENAME = std::string(KEL_BINARY_DIR) + "/kel/kel.hlp";
  }
  void TearDown() override {
    SZHELPFILENAME.clear();
    if (manpath) ::setenv("MANPATH", manpath->c_str(), 1);
    else ::unsetenv("MANPATH");
    EditorTest::TearDown();
  }
  // A manual of empty pages (named "man3/NAME.3" and so on) in place of the system's.
  void FAKE_MANUAL(std::initializer_list<const char*> pages) {
    for (const char* page : pages) WRITE("man/" + std::string(page), "");
    ::setenv("MANPATH", PATH("man").c_str(), 1);
  }
  const std::optional<std::string> manpath =
      std::getenv("MANPATH") ? std::optional<std::string>(std::getenv("MANPATH")) : std::nullopt;
  HWND VIEWER() { return FindWindow("KelHelp", nullptr); }
  bool SHOWS(const std::string& text) { return hb->screen_text().find(text) != std::string::npos; }
  // No text of the viewer runs under its scroll bar: the column before the bar is blank.
  bool FITS() {
    RECT outer{}, client{};
    GetWindowRect(VIEWER(), &outer);
    GetClientRect(VIEWER(), &client);
    const int last = outer.left + 1 + client.right - 1;
    bool fits = true;
    for (int y = outer.top + 1; y < outer.top + 1 + client.bottom - 1; ++y) {
      EXPECT_EQ(hb->cell(last, y).ch, U' ') << hb->row_text(y);
      fits = fits && hb->cell(last, y).ch == U' ';
    }
    return fits;
  }
};

TEST_F(HelpTest, TheViewerFollowsLinksGoesBackSearchesAndCloses) {
  START({WRITE("a.c", "int x;\n")});
  hb->key("F1");
  RUN();
  ASSERT_TRUE(VIEWER()) << hb->screen_text();
  EXPECT_TRUE(SHOWS("Varnel Editor Help")) << hb->screen_text();
  hb->keys({"Tab", "Enter"});  // the first link: the keys
  RUN();
  EXPECT_TRUE(SHOWS("The keys bound when no key map is loaded")) << hb->screen_text();
  hb->key("BkSp");
  RUN();
  EXPECT_TRUE(SHOWS("Choose a")) << hb->screen_text();
  hb->type("/repla");
  RUN();
  EXPECT_TRUE(SHOWS("Topics that hold \"repla\"")) << hb->screen_text();
  hb->key("Enter");
  RUN();
  EXPECT_TRUE(SHOWS("Replace asks for a replacement")) << hb->screen_text();
  hb->key("Esc");
  RUN();
  EXPECT_FALSE(VIEWER());
  EXPECT_FALSE(SHOWS("Help -"));
}

// The first page is laid out for the viewer's own width: no text runs under its scroll bar,
// where it would be cut off; the column before the bar stays blank.
TEST_F(HelpTest, TheFirstPageFitsTheViewer) {
  START();
  hb->key("F1");
  RUN();
  ASSERT_TRUE(VIEWER());
  EXPECT_TRUE(FITS());
}

// A terminal made narrower: the viewer comes onto the screen and the topic shown, and the one
// Back returns to, are laid out again for its new width.
TEST_F(HelpTest, ANarrowerScreenLaysThePageOutAgain) {
  START();
  CONTEXT_HELP(601);
  hb->type("/preferences");
  hb->key("Enter");
  RUN();
  ASSERT_TRUE(SHOWS("Help - Preferences")) << hb->screen_text();
  hb->resize(50, 20);
  RUN();
  ASSERT_TRUE(VIEWER());
  RECT outer{};
  GetWindowRect(VIEWER(), &outer);
  EXPECT_LE(outer.right, 50);
  EXPECT_LE(outer.bottom, 20);
  EXPECT_TRUE(FITS());
  EXPECT_TRUE(SHOWS("how bytes that are not")) << hb->screen_text();
  hb->keys({"BkSp", "BkSp"});
  RUN();
  EXPECT_TRUE(SHOWS("What buffers opened from now on")) << hb->screen_text();
  EXPECT_TRUE(FITS());
}

// The viewer open before a dialog, shown again by the dialog's Help button: closing it gives
// the keys back to the dialog, not to the frame the dialog has disabled.
TEST_F(HelpTest, ClosingTheViewerGivesTheKeysBackToTheDialog) {
  START();
  hb->key("F1");
  RUN();
  ASSERT_TRUE(VIEWER());
  const int x = static_cast<int>(hb->row_text(0).find("Options"));
  hb->click(x + 1, 0);
  hb->keys({"e", "Alt+H"});
  hb->screen_mark();
  hb->keys({"Esc", "5", "Enter"});
  bool shown = false;
  hb->on_screen = [&] { shown = SHOWS("Help - Editing Defaults"); };
  RUN();
  EXPECT_TRUE(shown);
  EXPECT_EQ(CONFIG.tabsize, 5);
  EXPECT_FALSE(VIEWER());
}

TEST_F(HelpTest, ADialogsHelpButtonShowsItsTopic) {
  START();
  CONTEXT_HELP(113);
  RUN();
  EXPECT_TRUE(SHOWS("Help - Run")) << hb->screen_text();
}

// On an 80-column screen the viewer has 70 columns for the text: every topic of the file as
// built fits them, its lines shown as written (tables, the key list) included.
TEST(HelpFile, EveryTopicFitsAnEightyColumnScreen) {
  std::string error;
  auto doc = platform::help::parse_help(READ(std::string(KEL_BINARY_DIR) + "/kel/kel.hlp"), error);
  ASSERT_TRUE(doc) << error;
  for (const auto& t : doc->topics)
    for (const auto& line : platform::help::render_topic(t, 70).lines) {
      std::string text;
      for (const auto& span : line) text += span.text;
      int cells = 0;
      for (unsigned char c : text) cells += (c & 0xC0) != 0x80;
      EXPECT_LE(cells, 70) << t.title << ": " << text;
    }
}

// Every context number a dialog passes is a topic of the help file as built.
TEST(HelpFile, EveryDialogsTopicExists) {
  std::string error;
  auto doc = platform::help::parse_help(READ(std::string(KEL_BINARY_DIR) + "/kel/kel.hlp"), error);
  ASSERT_TRUE(doc) << error;
  std::set<uint32_t> wanted = {101, 104, 106, 108, 110, 112, 113, 302, 400, 402, 403, 404, 600, 601, 602, 603, 604};
  // And whatever the sources pass now.
  const std::regex call(R"(CONTEXT_HELP\(([^;]*)\);)"), number(R"(\b[0-9]{3}\b)");
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(KEL_SOURCE_DIR) + "/kel")) {
    if (e.path().extension() != ".cpp") continue;
    const std::string text = READ(e.path());
    for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) {
      const std::string args = (*m)[1];
      for (std::sregex_iterator n(args.begin(), args.end(), number); n != end; ++n) wanted.insert(std::stoul((*n)[0]));
    }
  }
  for (uint32_t c : wanted) EXPECT_TRUE(doc->by_context(c)) << "no topic for context " << c;
  // The keys topic is the key table's.
  const auto* keys = doc->by_name("keys");
  ASSERT_TRUE(keys);
  std::string text;
  for (const std::string& l : keys->lines) text += l + "\n";
  EXPECT_TRUE(std::regex_search(text, std::regex("\\n  F1 +editor_help\\n"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("\\n  Ctrl\\+F8 +gnu_next_error\\n|\\n  F2 +save_file\\n"))) << text;
}

// The search over the manual's index (Alt+F1, "/") narrows it to the pages whose names hold
// the text, as the search over a help file's topics does.
TEST_F(HelpTest, TheSearchNarrowsTheManualsIndex) {
  FAKE_MANUAL({"man3/kelprintq.3", "man2/kelreadq.2", "man3/KelPrintBig.3.gz"});
  START();
  hb->key("Alt+F1");
  RUN();
  ASSERT_TRUE(VIEWER());
  EXPECT_TRUE(SHOWS("kelreadq")) << hb->screen_text();
  hb->type("/print");
  RUN();
  EXPECT_TRUE(SHOWS("kelprintq")) << hb->screen_text();
  EXPECT_TRUE(SHOWS("KelPrintBig")) << hb->screen_text();
  EXPECT_FALSE(SHOWS("kelreadq")) << hb->screen_text();
  hb->key("Esc");
  RUN();
  EXPECT_TRUE(SHOWS("kelreadq")) << "Esc goes back to the index\n" << hb->screen_text();
}

// A help file that cannot be read is said so at each request, not only at the first.
TEST_F(HelpTest, AMissingHelpFileIsToldEachTime) {
  START();
  SZHELPFILENAME = PATH("gone.hlp");
  hb->message_boxes.clear();
  hb->answer(IDOK);
  hb->answer(IDOK);
  hb->keys({"F1", "F1"});
  RUN();
  EXPECT_EQ(BOXES(), std::vector<std::string>(2, "Help file " + PATH("gone.hlp") + " cannot be read."));
  EXPECT_FALSE(VIEWER());
}

// Back never returns to a page of another help file, whose links the file shown cannot follow.
TEST_F(HelpTest, BackStaysInTheFileShown) {
  START();
  CONFIG.althelp = WRITE("alt.hlp", "@topic index Alt Index\nSee {keys|keys}.\n@topic keys Alt keys\nmine\n");
  hb->key("F1");
  RUN();
  ASSERT_TRUE(SHOWS("Help - Varnel Editor Help"));
  ALT_HELP();
  RUN();
  ASSERT_TRUE(SHOWS("Help - Alt Index")) << hb->screen_text();
  const int beeps = hb->beeps;
  hb->key("BkSp");
  RUN();
  EXPECT_TRUE(SHOWS("Help - Alt Index")) << hb->screen_text();
  EXPECT_EQ(hb->beeps, beeps + 1);
}

// The alternate help file of File Defaults: a help file shows its index; a file name that
// leads nowhere, or a file with a fault, is told as a help file's fault, never as a missing
// manual page.
TEST_F(HelpTest, TheAlternateHelpFile) {
  struct Case {
    const char* althelp;  // "@" stands for the test's folder
    const char* content;  // written there when not null
    const char* shown;    // on the screen, or empty
    const char* box;      // the message box, or empty
  } cases[] = {
      {"", nullptr, "", "No alternate help file specified."},
      {"@/mine.hlp", "@topic index My Own Help\ntext\n", "Help - My Own Help", ""},
      {"@/none.hlp", nullptr, "", "Help file @/none.hlp cannot be read."},
      {"@/gone/alt", nullptr, "", "Help file @/gone/alt cannot be read."},
      {"@/bad.hlp", "@topic index T\n{x|nowhere}\n", "", "Help file @/bad.hlp:2: a link to no topic: nowhere"},
  };
  START();
  auto here = [&](std::string t) {
    for (size_t at; (at = t.find('@')) != std::string::npos;) t.replace(at, 1, dir.string());
    return t;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.althelp);
    CONFIG.althelp = here(c.althelp);
    if (c.content) WRITE(CONFIG.althelp.substr(dir.string().size() + 1), c.content);
    hb->message_boxes.clear();
    SZSTATUS.clear();
    hb->answer(IDOK);
    ALT_HELP();
    RUN();
    if (*c.shown) {
      EXPECT_TRUE(SHOWS(c.shown)) << hb->screen_text();
    }
    EXPECT_EQ(BOXES(), *c.box ? std::vector<std::string>{here(c.box)} : std::vector<std::string>{});
    EXPECT_EQ(SZSTATUS.find("No manual entry"), std::string::npos) << SZSTATUS;
    if (VIEWER()) DestroyWindow(VIEWER());
    hb->answers.clear();
  }
}

// The Help button of each settings dialog shows a topic that names every control of its dialog
// as the dialog labels it, so that each can be looked up there.
TEST(HelpFile, EachSettingsDialogsTopicNamesItsControls) {
  std::string error;
  auto doc = platform::help::parse_help(READ(std::string(KEL_BINARY_DIR) + "/kel/kel.hlp"), error);
  ASSERT_TRUE(doc) << error;
  REGISTER_OPTIONSDLGS();
  REGISTER_ASSIGNKEYDLG();
  const std::pair<UINT, uint32_t> dialogs[] = {
      {IDD_EDITOPTIONS, 601}, {IDD_PREFERENCES, 602}, {IDD_FILEOPTIONS, 603}, {IDD_ASSIGNKEY, 604}};
  auto lower = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  for (const auto& [id, context] : dialogs) {
    const DialogTemplate* t = FindDialogResource(id);
    const auto* topic = doc->by_context(context);
    ASSERT_TRUE(t && topic) << id;
    std::string text;
    for (const std::string& l : topic->lines) text += lower(l) + " ";
    for (const DialogItem& item : t->items) {
      if (item.text.empty() || item.id == IDOK || item.id == IDCANCEL || item.id == 642) continue;
      std::string label;
      for (char c : item.text)
        if (c != '&') label += c;
      label = lower(label.substr(0, std::min(label.find(':'), label.find(" ("))));
      EXPECT_NE(text.find(label), std::string::npos) << t->caption << ": " << label;
    }
  }
}

// Shift+F1 on a word that names no page but begins the names of some lists those pages.
TEST_F(HelpTest, ShiftF1ListsThePagesAWordBegins) {
  FAKE_MANUAL({"man3/kelfooq_open.3", "man3/kelfooq_close.3", "man3/kelbarq.3"});
  START({WRITE("a.c", "kelfooq\n")});
  hb->key("Shift+F1");
  RUN();
  EXPECT_TRUE(VIEWER()) << SZSTATUS;
  EXPECT_TRUE(SHOWS("kelfooq_open")) << hb->screen_text();
  EXPECT_TRUE(SHOWS("kelfooq_close")) << hb->screen_text();
  EXPECT_FALSE(SHOWS("kelbarq")) << hb->screen_text();
}

TEST_F(HelpTest, ShiftF1ShowsTheManualsPageOfTheWordAtTheCursor) {
  if (std::system("man -w 3 printf >/dev/null 2>&1") != 0) GTEST_SKIP() << "the manual's pages are not installed";
  START({WRITE("a.c", "  printf(\"%d\", 1);\n  kelnosuchfunctionx();\n")});
  CURWP->doto = 4;  // inside "printf"
  hb->key("Shift+F1");
  RUN();
  ASSERT_TRUE(VIEWER());
  EXPECT_TRUE(SHOWS("printf")) << hb->screen_text();
  EXPECT_TRUE(SHOWS("format")) << hb->screen_text();
  hb->key("Esc");
  RUN();
  CURWP->dotp = CURBP->firstp->nextp;
  CURWP->doto = 3;
  hb->key("Shift+F1");
  RUN();
  EXPECT_FALSE(VIEWER());
  EXPECT_NE(SZSTATUS.find("No manual entry for kelnosuchfunctionx"), std::string::npos) << SZSTATUS;
}

}  // namespace
}  // namespace startup_test
