// Key-map files: what a load accepts and what it refuses, and that a save writes the format
// byte for byte, replacing the old file whole or not at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kel/commands/bind.h"
#include "kel/files/file_write.h"
#include "kel/screen/display_status.h"
#include "platform/backend/headless.h"

namespace {

namespace fs = std::filesystem;

// The explicit length keeps the closing zero in the string: 13 characters and the zero make 14
// bytes. Built from the literal alone, the string would stop before that zero and every expected
// file would be a byte short.
const std::string kHeader("Varnel Editor\0", 14);

// Two bytes, low byte first, whatever the byte order of the machine: 2440 is 0x0988 and gives
// 0x88, 0x09.
std::string U16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// A record as the format lays it out; the fields are cut or padded to their widths.
std::string RECORD(unsigned id, const std::string& key, const std::string& cmd) {
  // The offsets add up as 2 for the id, 18 for the key (to 20), 32 for the command (to 52) and 2
  // zero bytes, 54 in all. A key of 18 characters fills its field and leaves no terminator.
  std::string r = U16(id) + key.substr(0, 18);
  r.resize(20, '\0');
  r += cmd.substr(0, 32);
  r.resize(52, '\0');
  return r + U16(0);
}

// The key table, CONFIG and SAVESYS are globals that outlive a test, so they are put back around
// each one, and every test works in a folder of its own.
class KeyMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hb = &platform::use_headless(80, 25);
    for (int i = 0; i < 4; ++i) hb->answer(IDOK);  // the warnings, whichever come
    // The process id keeps parallel runs apart. A parameterized test has a slash in its name, so
    // this can be two nested folders, which is why create_directories makes them.
    dir = fs::temp_directory_path() / ("kel_keymap_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    DEFAULT_BINDINGS();
    // A known value that differs from the 0 some files carry, so a refused load can be seen to
    // leave it alone.
    CONFIG.menuaccel = 1;
  }
  void TearDown() override {
    // Done here as well as in the test that swaps the calls, because this also runs when a failed
    // ASSERT has left a test early.
    SAVESYS = SYSTEMCALLS;
    DEFAULT_BINDINGS();
    CONFIG = ConfigInfo{};
    fs::remove_all(dir);
  }
  std::string WRITE(const std::string& bytes, const std::string& name = "test.key") {
    // Binary mode keeps the bytes as given. The unnamed stream is closed at the end of this
    // statement, so the file is complete before its path is returned.
    std::ofstream((dir / name).string(), std::ios::binary) << bytes;
    return (dir / name).string();
  }
  static std::string READ(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> BOXES() const {
    std::vector<std::string> v;
    for (const auto& m : hb->message_boxes) v.push_back(m.text);
    return v;
  }
  // The bindings as "key=command" for every bound key.
  static std::vector<std::string> BOUND() {
    std::vector<std::string> v;
    // A zero keyid ends the table. The result is in table order, not file order: the case that
    // loads Tab before F4 expects F4 first.
    for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k)
      if (k->cmdname[0]) v.push_back(std::string(k->keytext) + "=" + k->cmdname);
    return v;
  }
  platform::HeadlessBackend* hb = nullptr;
  fs::path dir;
};

struct LoadCase {
  const char* name;
  std::string bytes;
  bool loaded;
  std::vector<std::string> bound;  // after the load; "*" for the built-in bindings unchanged
  unsigned menuaccel;
};

std::vector<LoadCase> LOADCASES() {
  // An accepted file replaces the whole table, so keys it doesn't mention end up unbound; a
  // refused one leaves bindings and menuaccel as they were. Most records carry id 0 and still
  // bind, since the key is found by its text.
  return {
      {"HeaderOnlyUnbindsEveryKey", kHeader + U16(0), true, {}, 0},
      {"HeaderWithoutZeroByte", std::string("Varnel Editor") + U16(0), false, {"*"}, 1},
      {"AnotherApplication", std::string("Other Editor\0\0", 14) + U16(0), false, {"*"}, 1},
      {"HeaderCutShort", kHeader.substr(0, 9), false, {"*"}, 1},
      {"MenuaccelMissing", kHeader, false, {"*"}, 1},
      {"NamesIgnoreCase", kHeader + U16(7) + RECORD(0, "ctrl+q", "SAVE_FILE"), true, {"Ctrl+Q=save_file"}, 7},
      {"RenamedCommands",
       kHeader + U16(1) + RECORD(2440, "Tab", "insert_tab") + RECORD(2303, "F4", "File_Status"),
       true, {"F4=current_buffer", "Tab=tab_right"}, 1},
      {"UnknownKeyOrCommandStaysUnbound",
       kHeader + U16(1) + RECORD(0, "Hyper+Q", "save_file") + RECORD(0, "F5", "no_such_command") +
           RECORD(0, "F9", "undo"),
       true, {"F9=undo"}, 1},
      // Fields without a terminator end at the field's edge: the name read is 18 'A's, no key.
      {"FieldsWithoutTerminator",
       kHeader + U16(1) + U16(0) + std::string(18, 'A') + std::string(32, 'B') + U16(0) +
           RECORD(0, "F9", "undo"),
       true, {"F9=undo"}, 1},
      {"PartialRecordAtTheEndIsIgnored",
       kHeader + U16(1) + RECORD(0, "F9", "undo") + RECORD(0, "F10", "copy").substr(0, 30), true, {"F9=undo"}, 1},
  };
}

class KeyMapLoad : public KeyMapTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(KeyMapLoad, AcceptsTheFormatOnly) {
  const LoadCase& c = GetParam();
  // Taken before the load, as the table may be changed by it.
  std::vector<std::string> builtin = BOUND();
  EXPECT_EQ(LOADKEYMAP(WRITE(c.bytes).c_str(), 1), c.loaded ? 1 : 0);
  if (c.bound == std::vector<std::string>{"*"})
    EXPECT_EQ(BOUND(), builtin);
  else
    EXPECT_EQ(BOUND(), c.bound);
  EXPECT_EQ(CONFIG.menuaccel, c.menuaccel);
  std::vector<std::string> boxes;
  if (!c.loaded) boxes.push_back("Invalid keyboard configuration file.");
  EXPECT_EQ(BOXES(), boxes);
  // The handlers follow the names.
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k) EXPECT_EQ(k->handler, FNMATCH(k->cmdname)) << k->keytext;
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, KeyMapLoad, ::testing::ValuesIn(LOADCASES()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyMapTest, AMissingFileChangesNothingAndComplainsOnlyWhenAsked) {
  std::vector<std::string> builtin = BOUND();
  std::string missing = (dir / "missing.key").string();
  EXPECT_EQ(LOADKEYMAP(missing.c_str(), 0), 0);
  EXPECT_EQ(BOXES(), std::vector<std::string>{});
  EXPECT_EQ(LOADKEYMAP(missing.c_str(), 1), 0);
  EXPECT_EQ(BOXES(), std::vector<std::string>{"File does not exist."});
  EXPECT_EQ(LOADKEYMAP(dir.c_str(), 1), 0) << "a directory is no key map";
  EXPECT_EQ(BOUND(), builtin);
  EXPECT_EQ(LOADKEYMAP("", 1), 0);
  // Two boxes in total: one for the missing file when asked, one for the directory, none added by
  // the empty name.
  EXPECT_EQ(hb->message_boxes.size(), 2u) << "an empty name does nothing";
}

TEST_F(KeyMapTest, TheBuiltInBindingsGoRoundByteForByte) {
  CONFIG.menuaccel = 0;
  std::string path = (dir / "round.key").string();
  ASSERT_EQ(SAVEKEYMAP(path.c_str()), 1);
  EXPECT_EQ(SZSTATUS, " Write successful");
  std::string saved = READ(path);
  // The header, then one record per bound key in table order.
  std::string want = kHeader + U16(0);
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k)
    if (k->cmdname[0]) want += RECORD(k->keyid, k->keytext, k->cmdname);
  EXPECT_EQ(saved, want);
  // The first record starts at 16, after 14 bytes of header and 2 of menuaccel. The literal id and
  // names pin the format independently of the table that built the expected text above.
  EXPECT_EQ(saved.substr(16, 54), RECORD(2136, "Alt+-", "close_window"));

  std::vector<std::string> builtin = BOUND();
  // Bindings and menuaccel are both moved away from what was saved; otherwise a load that did
  // nothing would pass.
  UNBIND_ALL();
  CONFIG.menuaccel = 1;
  ASSERT_EQ(LOADKEYMAP(path.c_str(), 1), 1);
  EXPECT_EQ(BOUND(), builtin);
  EXPECT_EQ(CONFIG.menuaccel, 0);
  std::string again = (dir / "again.key").string();
  ASSERT_EQ(SAVEKEYMAP(again.c_str()), 1);
  EXPECT_EQ(READ(again), saved);
}

TEST_F(KeyMapTest, NoBoundKeyWritesTheHeaderAlone) {
  UNBIND_ALL();
  std::string path = (dir / "empty.key").string();
  ASSERT_EQ(SAVEKEYMAP(path.c_str()), 1);
  // The 1 is the menuaccel from SetUp, so the file is 16 bytes long.
  EXPECT_EQ(READ(path), kHeader + U16(1));
}

// A save that fails leaves the previous key map as it was, and nothing else in its folder.
TEST_F(KeyMapTest, AFailedSaveKeepsThePreviousFile) {
  std::string path = WRITE(kHeader + U16(1) + RECORD(0, "F9", "undo"), "keep.key");
  std::string before = READ(path);
  // A disk that fills up midway: large requests are cut to 10 bytes, the last small one fails. A
  // caller with 26 bytes that retries the rest sees 10, 10, then -1 for the remaining 6.
  SAVESYS.write = [](int, const void*, size_t n) -> ssize_t {
    errno = ENOSPC;
    return n > 10 ? 10 : -1;
  };
  EXPECT_EQ(SAVEKEYMAP(path.c_str()), 0);
  SAVESYS = SYSTEMCALLS;
  EXPECT_EQ(SZSTATUS, " Write failed");
  EXPECT_EQ(BOXES(), std::vector<std::string>{}) << "the status line reports it";
  EXPECT_EQ(READ(path), before);
  // One entry is keep.key itself; a temporary file left behind would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
