// The Program Manager's menu files: desktop entry quoting, file names, and the groups and items
// written into temporary data and configuration directories.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/dde/progman.h"
#include "tests/platform/kernel_fixture.h"

namespace {

namespace pm = platform::progman;
namespace fs = std::filesystem;

// Checks how groups and items become freedesktop menu files. The functions that quote, escape,
// name and split text are tested alone first; the MenuFiles tests then run pm::Menus on temporary
// places and read the files back. A group is a directory entry plus a menu file, and each item is
// a desktop entry that the menu file lists, so the tests look at both the entry and the list. A
// file that cannot be opened reads as empty text here.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The value of one key of a desktop entry, as written.
std::string key_of(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  // The "=" belongs to the match and the match must start the line, so a longer key with the same
  // beginning is passed over; the first hit wins.
  while (std::getline(in, line))
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  // Tells a missing key from one written with an empty value.
  return "<none>";
}

// Two layers add up in the expected text. Exec quoting wraps the argument and puts a backslash
// before a dollar sign, backquote, double quote or backslash; the escaping of string values then
// doubles each backslash. So one backslash becomes two, then four, and a dollar sign ends up
// behind two. A percent sign is doubled because it starts a field code, and that alone needs no
// quotes.
TEST(DesktopEntry, ExecArgumentsAreQuotedWhereTheyMustBe) {
  struct Case {
    std::vector<std::string> argv;
    const char* exec;
  };
  const Case cases[] = {
      {{"/opt/kel/kel"}, "/opt/kel/kel"},
      {{"/home/ann/My Programs/kel"}, "\"/home/ann/My Programs/kel\""},
      {{"/opt/kel/kel", "a b"}, "/opt/kel/kel \"a b\""},
      {{"/opt/it's/kel"}, "\"/opt/it's/kel\""},
      {{"/opt/$HOME/kel"}, "\"/opt/\\\\$HOME/kel\""},   // \$ in the line, \\$ in the file
      {{"/opt/a\\b/kel"}, "\"/opt/a\\\\\\\\b/kel\""},   // four backslashes for one
      {{"/opt/a\"b/kel"}, "\"/opt/a\\\\\"b/kel\""},
      {{"/opt/`x`/kel"}, "\"/opt/\\\\`x\\\\`/kel\""},
      {{"/opt/100%/kel"}, "/opt/100%%/kel"},
      {{"/opt/a;b|c&d/kel"}, "\"/opt/a;b|c&d/kel\""},
      {{"/opt/~x/k*?#<>()"}, "\"/opt/~x/k*?#<>()\""},
      {{"/opt/kel/kel", ""}, "/opt/kel/kel \"\""},
      {{"/opt/Ünïcode/kel"}, "/opt/Ünïcode/kel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv[0]);
    EXPECT_EQ(pm::exec_value(c.argv), c.exec);
  }
}

TEST(DesktopEntry, StringValueEscapes) {
  EXPECT_EQ(pm::escape_value("a\\b"), "a\\\\b");
  // A reader drops blanks after the "=", so a leading one survives only as an escape.
  EXPECT_EQ(pm::escape_value(" lead"), "\\slead");
  EXPECT_EQ(pm::escape_value("a\nb\tc\rd"), "a\\nb\\tc\\rd");
  EXPECT_EQ(pm::escape_value("plain text"), "plain text");
}

TEST(DesktopEntry, ValuesThatCannotBeWritten) {
  EXPECT_TRUE(pm::fit_value("Varnel Editor"));
  EXPECT_TRUE(pm::fit_value("Überall 日本"));
  // escape_value() could write a line break, yet a value that holds one is refused.
  EXPECT_FALSE(pm::fit_value("two\nlines"));
  EXPECT_FALSE(pm::fit_value("bell\a"));
  EXPECT_FALSE(pm::fit_value("\xC3"));        // cut short
  EXPECT_FALSE(pm::fit_value("\xFF" "abc"));  // not UTF-8
  EXPECT_FALSE(pm::fit_value("\xC2\x85"));    // a C1 control
}

TEST(DesktopEntry, FileIdsKeepPlainNamesAndNeverShareOne) {
  EXPECT_EQ(pm::file_id("Tools"), "Tools");
  EXPECT_EQ(pm::file_id("kel_2-x"), "kel_2-x");
  // The first three would become the same name if odd characters were merely replaced, and ".."
  // and the empty string are no usable file names.
  std::vector<std::string> odd = {"Varnel Editor", "Varnel-Editor ", "Varnel/Editor", "Über", "..",
                                  "", "2nd", "a.b"};
  std::set<std::string> seen;
  for (const auto& n : odd) {
    SCOPED_TRACE(n);
    std::string id = pm::file_id(n);
    ASSERT_FALSE(id.empty());
    // insert() reports false for an id that is already in the set, which is how two names sharing
    // one would show.
    EXPECT_TRUE(seen.insert(id).second);
    EXPECT_EQ(id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_FALSE(id[0] >= '0' && id[0] <= '9');
  }
  // An odd name keeps a readable beginning; what follows the last hyphen sets it apart from its
  // neighbours.
  EXPECT_EQ(pm::file_id("Varnel Editor").rfind("Varnel-Editor-", 0), 0u);
}

TEST(DesktopEntry, CommandLineWords) {
  TempDir t;
  fs::create_directories(t / "My Programs");
  // The files must exist before the words are split. In an unquoted "My Programs/kel one two" a
  // blank may belong to the path or end it, and the file on disk decides. Where no file matches,
  // as with "nowhere/prog arg", the first blank ends the program.
  std::ofstream(t / "My Programs/kel") << "";
  std::ofstream(t / "plain") << "";
  struct Case {
    std::string cmdline;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {t / "plain", {t / "plain"}},
      {t / "plain" + " -x file", {t / "plain", "-x", "file"}},
      {t / "My Programs/kel", {t / "My Programs/kel"}},
      {t / "My Programs/kel" + " one two", {t / "My Programs/kel", "one", "two"}},
      {"\"" + t / "My Programs/kel" + "\" \"a b\"", {t / "My Programs/kel", "a b"}},
      {"  nowhere/prog arg  ", {"nowhere/prog", "arg"}},
      {"   ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmdline);
    EXPECT_EQ(pm::program_words(c.cmdline), c.want);
  }
}

TEST(DesktopEntry, PlacesFollowTheEnvironment) {
  {
    ScopedEnv d("XDG_DATA_HOME", "/x/data"), c("XDG_CONFIG_HOME", "/x/config"), h("HOME", "/home/ann");
    pm::Places p = pm::user_places();
    EXPECT_EQ(p.data, "/x/data");
    EXPECT_EQ(p.config, "/x/config");
  }
  {
    // A relative directory counts as unset, so both places fall back to their defaults under HOME.
    ScopedEnv d("XDG_DATA_HOME", "relative/data"), c("XDG_CONFIG_HOME", nullptr), h("HOME", "/home/ann");
    pm::Places p = pm::user_places();
    EXPECT_EQ(p.data, "/home/ann/.local/share");
    EXPECT_EQ(p.config, "/home/ann/.config");
  }
}

class MenuFiles : public ::testing::Test {
 protected:
  // The order of these members matters: places is built from t, and menus from places.
  TempDir t;
  pm::Places places{t / "data", t / "config"};
  pm::Menus menus{places};

  // Reads the file names listed in a group's menu file, one per line at most. The 10 is the length
  // of the opening tag: in "<Filename>a.desktop</Filename>" the closing tag stands at 19, and 19 -
  // 0 - 10 gives the nine characters of the name.
  std::vector<std::string> menu_items(const std::string& group) {
    std::vector<std::string> out;
    std::istringstream in(slurp(menus.menu_path(group)));
    std::string line;
    while (std::getline(in, line))
      if (auto b = line.find("<Filename>"); b != std::string::npos)
        out.push_back(line.substr(b + 10, line.find("</Filename>") - b - 10));
    return out;
  }
  // desktop-file-validate's verdict, where it is installed.
  void expect_valid(const std::string& path) {
    // Without the tool the check passes unexamined, so the tests also run where it is not
    // installed.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) return;
    // The paths stand in single quotes for the shell, so they must not contain one.
    std::string cmd = "desktop-file-validate '" + path + "' > '" + t / "validate.out" + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp(t / "validate.out");
  }
};

TEST_F(MenuFiles, GroupAndItems) {
  std::ofstream(t / "kel") << "";
  ASSERT_TRUE(menus.create_group("Varnel Editor", "KEL.GRP"));
  EXPECT_EQ(menus.current(), "Varnel Editor");
  std::string dir = menus.directory_path("Varnel Editor");
  EXPECT_EQ(dir.rfind(t / "data/desktop-directories/progman-", 0), 0u);
  std::string d = slurp(dir);
  EXPECT_EQ(key_of(d, "Type"), "Directory");
  EXPECT_EQ(key_of(d, "Name"), "Varnel Editor");
  EXPECT_EQ(menus.menu_path("Varnel Editor").rfind(t / "config/menus/applications-merged/progman-", 0), 0u);
  EXPECT_TRUE(menu_items("Varnel Editor").empty());
  expect_valid(dir);

  // The four fields come out as Exec, Name, Icon and Path; an empty icon leaves its key out.
  ASSERT_TRUE(menus.add_item({t / "kel", "Varnel Editor", t / "kel.svg", ""}));
  ASSERT_TRUE(menus.add_item({t / "kel" + " --version", "Version", "", t.path()}));
  std::string item = menus.desktop_path("Varnel Editor", "Varnel Editor");
  EXPECT_EQ(item.rfind(t / "data/applications/progman-", 0), 0u);
  std::string e = slurp(item);
  EXPECT_EQ(key_of(e, "Type"), "Application");
  EXPECT_EQ(key_of(e, "Name"), "Varnel Editor");
  EXPECT_EQ(key_of(e, "Exec"), t / "kel");
  EXPECT_EQ(key_of(e, "Icon"), t / "kel.svg");
  EXPECT_EQ(key_of(e, "Terminal"), "true");
  std::string v = slurp(menus.desktop_path("Varnel Editor", "Version"));
  EXPECT_EQ(key_of(v, "Exec"), t / "kel" + " --version");
  EXPECT_EQ(key_of(v, "Icon"), "<none>");  // the program is no picture
  EXPECT_EQ(key_of(v, "Path"), t.path());
  // The menu file lists bare file names, the same ones that desktop_path() ends in.
  EXPECT_EQ((std::vector<std::string>{fs::path(item).filename(),
                                       fs::path(menus.desktop_path("Varnel Editor", "Version")).filename()}),
            menu_items("Varnel Editor"));
  std::string menu = slurp(menus.menu_path("Varnel Editor"));
  // The root menu carries the name of the main menu, so that the desktop merges the group into it.
  EXPECT_NE(menu.find("<Name>Applications</Name>"), std::string::npos);
  EXPECT_NE(menu.find("<Directory>" + fs::path(dir).filename().string() + "</Directory>"), std::string::npos);
  expect_valid(item);
  expect_valid(menus.desktop_path("Varnel Editor", "Version"));

  struct stat st{};
  ASSERT_EQ(::stat(item.c_str(), &st), 0);
  // The mask keeps the permission bits alone: the owner writes, all others may read.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(MenuFiles, OddCharactersInValues) {
  fs::create_directories(t / "a dir $HOME");
  std::string prog = t / "a dir $HOME/it's \\ 100%";
  std::ofstream(prog) << "";
  ASSERT_TRUE(menus.create_group("Tools & Things; Ünïcode", ""));
  // The blanks around the title are trimmed, which is why the lookup below goes without them.
  ASSERT_TRUE(menus.add_item({prog, " Title \\ with = signs ", "", ""}));
  std::string e = slurp(menus.desktop_path("Tools & Things; Ünïcode", "Title \\ with = signs"));
  EXPECT_EQ(key_of(e, "Name"), "Title \\\\ with = signs");
  // All the rules at once: quotes for the blanks, two backslashes before the dollar sign, four for
  // the one backslash, and a doubled percent sign.
  EXPECT_EQ(key_of(e, "Exec"), "\"" + t.path() + "/a dir \\\\$HOME/it's \\\\\\\\ 100%%\"");
  expect_valid(menus.desktop_path("Tools & Things; Ünïcode", "Title \\ with = signs"));
}

TEST_F(MenuFiles, ItemsKeepTheirGroupAcrossRunsAndOnce) {
  ASSERT_TRUE(menus.create_group("Tools", "TOOLS.GRP"));
  ASSERT_TRUE(menus.add_item({"/opt/a", "A", "", ""}));
  ASSERT_TRUE(menus.add_item({"/opt/a2", "A", "", ""}));  // the same title: the item replaced
  // A second object on the same places stands for a later run. It shares no memory with the first,
  // so the items it keeps must come from the files.
  pm::Menus later{places};
  ASSERT_TRUE(later.create_group("Tools", "TOOLS.GRP"));
  ASSERT_TRUE(later.add_item({"/opt/b", "", "", ""}));  // no title: the program's name
  EXPECT_EQ(menu_items("Tools"), (std::vector<std::string>{"progman-Tools.A.desktop", "progman-Tools.b.desktop"}));
  EXPECT_EQ(key_of(slurp(later.desktop_path("Tools", "A")), "Exec"), "/opt/a2");
}

TEST_F(MenuFiles, CommandsAndTheirRefusals) {
  using C = pm::Command;
  // The steps build on each other through the current group. Creating or showing a group makes it
  // current, and AddItem and DeleteItem act on that one. Command names match in any case.
  EXPECT_FALSE(menus.run(C{"AddItem", {"/opt/a"}}));  // no group yet
  EXPECT_FALSE(menus.run(C{"ShowGroup", {"Tools"}}));
  EXPECT_TRUE(menus.run(C{"creategroup", {"Tools"}}));
  EXPECT_TRUE(menus.run(C{"ADDITEM", {"/opt/a", "A", "", "0", "10", "20", "/tmp", "0", "0"}}));
  // Nine arguments are the most that AddItem takes; this is the tenth.
  EXPECT_FALSE(menus.run(C{"AddItem", {"/opt/a", "A", "", "0", "10", "20", "/tmp", "0", "0", "x"}}));
  EXPECT_FALSE(menus.run(C{"AddItem", {"", "Empty"}}));
  EXPECT_FALSE(menus.run(C{"AddItem", {"/opt/a=b", "Equals"}}));
  EXPECT_FALSE(menus.run(C{"AddItem", {"/opt/a", "Two\nLines"}}));
  EXPECT_FALSE(menus.run(C{"CreateGroup", {}}));
  EXPECT_FALSE(menus.run(C{"CreateGroup", {""}}));
  EXPECT_FALSE(menus.run(C{"FormatDisk", {"C"}}));
  EXPECT_TRUE(menus.run(C{"CreateGroup", {"Other"}}));
  // Creating "Other" made it current, so "Tools" has to be shown again before its item can be
  // deleted.
  EXPECT_TRUE(menus.run(C{"ShowGroup", {"Tools", "1"}}));
  EXPECT_EQ(menus.current(), "Tools");
  EXPECT_FALSE(menus.run(C{"DeleteItem", {"Nothing"}}));
  EXPECT_TRUE(menus.run(C{"DeleteItem", {"A"}}));
  EXPECT_FALSE(fs::exists(menus.desktop_path("Tools", "A")));
  EXPECT_TRUE(menu_items("Tools").empty());
  EXPECT_TRUE(menus.run(C{"AddItem", {"/opt/b", "B"}}));
  EXPECT_TRUE(menus.run(C{"DeleteGroup", {"Tools"}}));
  EXPECT_FALSE(fs::exists(menus.desktop_path("Tools", "B")));
  EXPECT_FALSE(fs::exists(menus.menu_path("Tools")));
  EXPECT_FALSE(fs::exists(menus.directory_path("Tools")));
  EXPECT_TRUE(fs::exists(menus.directory_path("Other")));
  // "Other" still exists, but deleting the current group leaves none selected.
  EXPECT_FALSE(menus.run(C{"AddItem", {"/opt/c"}}));  // its group is gone
}

TEST_F(MenuFiles, AMenuFileEditedByHandNamesNoOtherFile) {
  ASSERT_TRUE(menus.create_group("Tools", ""));
  std::ofstream(t / "precious") << "keep";
  // With this folder in place, "../../precious" leads from it to the file made above; without it
  // the path would lead nowhere and the test would prove nothing. The second entry begins like one
  // of the group's own files and climbs out afterwards, so the prefix alone must not be enough.
  fs::create_directories(t / "data/applications");
  std::ofstream(menus.menu_path("Tools"))
      << "<Menu><Include>\n<Filename>../../precious</Filename>\n<Filename>progman-x/../../../precious</Filename>\n"
         "</Include></Menu>\n";
  // The foreign entries are passed over, and deleting the group still succeeds.
  EXPECT_TRUE(menus.delete_group("Tools"));
  EXPECT_EQ(slurp(t / "precious"), "keep");
}

TEST_F(MenuFiles, AnUnwritablePlaceFails) {
  std::ofstream(t / "blocker") << "";  // a file where a directory must go
  // A file in the way stops the directories from being made whatever the user's permissions are.
  // The failed group must not become current.
  pm::Menus blocked{pm::Places{t / "blocker", t / "blocker"}};
  EXPECT_FALSE(blocked.create_group("Tools", ""));
  EXPECT_EQ(blocked.current(), "");
}

}  // namespace
