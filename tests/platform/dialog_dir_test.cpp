// Directory lists on a temporary directory: files by a file pattern, subdirectories in
// brackets, the directory part of a file pattern made current, and the selection read back.
#include <cstring>

#include "dialog_fixture.h"
#include "kernel_fixture.h"

using namespace dlgtest;

namespace {

// Builds a small directory tree for each test, makes its root the current directory and opens a
// modeless dialog with a path line and two list boxes. DlgDirList takes a pattern and fills one of
// the lists; the tests then read back the list, the path line, the pattern buffer and the current
// directory. The call may rewrite the pattern and move the current directory, so patterns are
// writable arrays and a later call in the same test starts from where the earlier one left off.
constexpr int kFiles = 502, kDirs = 504, kPath = 503;

class DirList : public DialogTest {
 protected:
  // The base SetUp must come first, as it resets the probe and creates the frame that owns the
  // dialog. The tree is filled before it is made current.
  void SetUp() override {
    DialogTest::SetUp();
    for (const char* d : {"src", "doc", ".git"}) std::filesystem::create_directories(tmp / d);
    for (const char* f : {"b.c", "a.c", "notes.txt", ".hidden.c", "src/main.c", "src/main.h", "src/util.h"})
      write_file(tmp / f, "x");
    cwd.emplace(tmp.path());
    // Only kDirs has LBS_SORT, so the order seen in kFiles is the order in which DlgDirList added
    // the entries.
    dlg = modeless(dialog("Open File", 60, 14,
                          {text("", kPath, 1, 0, 50), list(kFiles, 1, 1, 20, 10, WS_BORDER),
                           list(kDirs, 22, 1, 20, 10, WS_BORDER | LBS_SORT)}));
  }
  // LB_GETTEXT is given no buffer size, so an entry has to fit in 256 bytes with its terminator.
  std::vector<std::string> items(int id) {
    std::vector<std::string> out;
    HWND lb = GetDlgItem(dlg, id);
    for (LRESULT i = 0, n = SendMessage(lb, LB_GETCOUNT, 0, 0); i < n; ++i) {
      char buf[256];
      SendMessage(lb, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
      out.push_back(buf);
    }
    return out;
  }
  std::string path_shown() {
    char buf[512];
    GetDlgItemText(dlg, kPath, buf, sizeof buf);
    return buf;
  }
  TempDir tmp;
  // Declared after tmp and therefore destroyed before it; optional because it can only be set once
  // SetUp has made the tree.
  std::optional<ScopedCwd> cwd;
  HWND dlg = 0;
};

using Names = std::vector<std::string>;

TEST_F(DirList, FilesThatMatchThePattern) {
  char spec[64] = "*.c";
  EXPECT_TRUE(DlgDirList(dlg, spec, kFiles, kPath, DDL_READWRITE));
  EXPECT_EQ(items(kFiles), (Names{"a.c", "b.c"}));
  EXPECT_STREQ(spec, "*.c");
  EXPECT_EQ(path_shown(), tmp.path());
  char all[64] = "*.*";
  // A path id of 0 names no control to update. The list is emptied first: four names come back,
  // not these four after the earlier two. The directory .git stays out because DDL_DIRECTORY is
  // not given.
  DlgDirList(dlg, all, kFiles, 0, DDL_HIDDEN);
  EXPECT_EQ(items(kFiles), (Names{".hidden.c", "a.c", "b.c", "notes.txt"}));
}

TEST_F(DirList, DirectoriesInBracketsWithTheOneAbove) {
  char spec[64] = "*.*";
  // DDL_EXCLUSIVE keeps the plain files out; without DDL_HIDDEN, .git is missing too.
  EXPECT_TRUE(DlgDirList(dlg, spec, kDirs, kPath, DDL_DIRECTORY | DDL_EXCLUSIVE));
  EXPECT_EQ(items(kDirs), (Names{"[..]", "[doc]", "[src]"}));
  char both[64] = "*.c";
  DlgDirList(dlg, both, kFiles, 0, DDL_DIRECTORY);
  EXPECT_EQ(items(kFiles), (Names{"a.c", "b.c", "[..]"}));  // directories match the pattern too
}

TEST_F(DirList, ADirectoryPartBecomesTheCurrentDirectory) {
  char spec[64] = "src/*.h";
  EXPECT_TRUE(DlgDirList(dlg, spec, kFiles, kPath, 0));
  EXPECT_STREQ(spec, "*.h");
  EXPECT_EQ(items(kFiles), (Names{"main.h", "util.h"}));
  EXPECT_EQ(current_directory(), tmp / "src");
  EXPECT_EQ(path_shown(), tmp / "src");
  // Relative to src, which the first call made current, so this leads back to the root of the
  // tree.
  char up[64] = "../*.*";
  EXPECT_TRUE(DlgDirList(dlg, up, kDirs, kPath, DDL_DIRECTORY | DDL_EXCLUSIVE));
  EXPECT_EQ(current_directory(), tmp.path());
}

TEST_F(DirList, APatternThatNamesADirectoryListsAllOfIt) {
  char spec[64] = "src";
  EXPECT_TRUE(DlgDirList(dlg, spec, kFiles, kPath, 0));
  EXPECT_STREQ(spec, "*.*");
  EXPECT_EQ(items(kFiles), (Names{"main.c", "main.h", "util.h"}));
}

TEST_F(DirList, AMissingDirectoryChangesNothing) {
  // Fills the list first, so that the failing call has contents it could spoil.
  char first[64] = "*.c";
  DlgDirList(dlg, first, kFiles, kPath, 0);
  char spec[64] = "nowhere/*.c";
  EXPECT_FALSE(DlgDirList(dlg, spec, kFiles, kPath, 0));
  EXPECT_STREQ(spec, "nowhere/*.c");
  EXPECT_EQ(items(kFiles), (Names{"a.c", "b.c"}));
  EXPECT_EQ(current_directory(), tmp.path());
}

TEST_F(DirList, TheRootHasNothingAbove) {
  char spec[64] = "/";
  EXPECT_TRUE(DlgDirList(dlg, spec, kDirs, kPath, DDL_DIRECTORY | DDL_EXCLUSIVE));
  EXPECT_EQ(current_directory(), "/");
  auto dirs = items(kDirs);
  EXPECT_EQ(std::find(dirs.begin(), dirs.end(), "[..]"), dirs.end());
}

TEST_F(DirList, TheSelectionIsAFileOrADirectory) {
  char spec[64] = "*.*";
  // Without DDL_EXCLUSIVE the list holds files as well, which the last selection needs.
  DlgDirList(dlg, spec, kDirs, kPath, DDL_DIRECTORY);
  HWND lb = GetDlgItem(dlg, kDirs);
  char out[128] = "junk";
  EXPECT_FALSE(DlgDirSelect(dlg, out, kDirs));  // nothing selected
  EXPECT_STREQ(out, "");
  // The search starts at the top and matches the beginning of an entry, which is why "notes" finds
  // notes.txt below.
  SendMessage(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("[src]"));
  EXPECT_TRUE(DlgDirSelect(dlg, out, kDirs));
  EXPECT_STREQ(out, "src/");
  SendMessage(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("[..]"));
  EXPECT_TRUE(DlgDirSelect(dlg, out, kDirs));
  EXPECT_STREQ(out, "../");
  SendMessage(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("notes"));
  // FALSE stands for a file as well as for no selection; only the text, "notes.txt" or "", tells
  // them apart.
  EXPECT_FALSE(DlgDirSelect(dlg, out, kDirs));
  EXPECT_STREQ(out, "notes.txt");
}

}  // namespace
