// Reading SETUP.INF: a valid file and its queries; every malformed or unsafe file is refused
// whole, at its line, with its own reason, and leaves the tables as they were.
#include "setup/setupinf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win.h"
#include "setup/resources/setupres.h"

namespace {

class InfFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be an array of its own
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/setupinf.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The path is the same on each call, so a second write in one test replaces the first file.
  std::string write(const std::string& text) {
    std::string path = dir_ + "/SETUP.INF";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The last argument carries the path in here and the answer out in the queries, so it has to be
  // a variable. The result is 0 for a file that was taken and INF_REFUSED for a malformed one.
  long read(const std::string& text) {
    std::string name = write(text);
    return SETUPINFOSYS(INF_READ, 0, name);
  }
  std::string dir_;
};

// Each oddity here is one the reader must accept: CRLF ends, blanks around keys and values, keys
// in other case, an unknown key, an unknown section, a repeated directory number, and text after
// [End].
const char kValid[] =
    "; the editor's distribution\r\n"
    "[Application]\r\n"
    "  AppName = Varnel Editor  \r\n"
    "DefDir=~/kel\r\n"
    "spaceneeded = 1200\r\n"
    "DefPMGroup = TOOLS.GRP, Tools\r\n"
    "Unknown = ignored\r\n"
    "\r\n"
    "[Disks]\r\n"
    "1 = Distribution\r\n"
    "[Dirs]\r\n"
    "0 = .\r\n"
    "1 = share/Help\r\n"
    "1 = share/kel\r\n"  // the last of a number wins
    "[Something Else]\r\n"
    "this line is ignored, whatever it holds\r\n"
    "[Files]\r\n"
    "The editor, kel, 0, 1, N\r\n"
    "Help, kel.hlp, 1, 1, n\r\n"
    "Skipped, NOTES.txt, 0, 1, yes\r\n"
    "[PM Info]\r\n"
    "kel, Varnel Editor\r\n"
    "kel, Editor Help, kel.hlp, 3\r\n"
    "[End]\r\n"
    "anything at all after the end [(,\r\n";

TEST_F(InfFile, ValidFileAnswersEveryQuery) {
  ASSERT_EQ(read(kValid), 0);
  std::string t;
  // The text is set anew for each query, so an answer left from the query before cannot pass for
  // the new one.
  auto ask = [&](int q, int i, std::string in = "") {
    t = in;
    return SETUPINFOSYS(q, i, t);
  };
  EXPECT_EQ(ask(INF_APPNAME, 0), 0);
  EXPECT_EQ(t, "Varnel Editor");
  ask(INF_DEFDIR, 0);
  EXPECT_EQ(t, "~/kel");
  EXPECT_EQ(ask(INF_SPACENEEDED, 0), 1200);
  EXPECT_EQ(ask(INF_NDISKS, 0), 1);
  ask(INF_DISKNAME, 0);
  EXPECT_EQ(t, "Distribution");
  // The entry queries turn a number written in the file into a table index: disk 1 is at index 0,
  // and -1 means that no such disk is listed.
  EXPECT_EQ(ask(INF_DISKENTRY, 1), 0);
  EXPECT_EQ(ask(INF_DISKENTRY, 2), -1);
  // A repeated number does not replace its earlier entry. The table holds 0, 1 and 1 again, and
  // the lookup of 1 gives index 2, the later share/kel.
  EXPECT_EQ(ask(INF_NDIRS, 0), 3);
  EXPECT_EQ(ask(INF_DIRENTRY, 1), 2);
  ask(INF_DIRNAME, 2);
  EXPECT_EQ(t, "share/kel");
  EXPECT_EQ(ask(INF_NFILES, 0), 3);
  ask(INF_FILEFIRST, 0);
  EXPECT_EQ(t, "The editor");
  ask(INF_FILENAME, 1);
  EXPECT_EQ(t, "kel.hlp");
  // The result is the directory's number as the file line has it, while the text is the name that
  // number leads to.
  EXPECT_EQ(ask(INF_FILEDIR, 1), 1);
  EXPECT_EQ(t, "share/kel");
  EXPECT_EQ(ask(INF_FILEDISK, 1), 1);
  EXPECT_EQ(t, "Distribution");
  // Both "n" and "yes" are understood, so neither the case nor the full word matters.
  EXPECT_EQ(ask(INF_FILESKIP, 1), 0);
  EXPECT_EQ(ask(INF_FILESKIP, 2), 1);
  // This result counts from one: kel.hlp has index 1 in INF_FILENAME and is 2 here.
  EXPECT_EQ(ask(INF_FINDFILE, 0, "kel.hlp"), 2);
  EXPECT_EQ(ask(INF_FINDFILE, 0, "KEL.HLP"), -1) << "names keep their case";
  // In "TOOLS.GRP, Tools" the group's file stands before the comma and its name after it, without
  // the blank.
  ask(INF_GROUPNAME, 0);
  EXPECT_EQ(t, "Tools");
  ask(INF_GROUPFILE, 0);
  EXPECT_EQ(t, "TOOLS.GRP");
  EXPECT_EQ(ask(INF_NPMITEMS, 0), 2);
  EXPECT_EQ(ask(INF_PMPROGRAM, 0), 0);
  EXPECT_EQ(t, "kel");
  ask(INF_PMTITLE, 1);
  EXPECT_EQ(t, "Editor Help");
  // Two numbers come back in one: the low word is the icon file's place counted from one, 2 for
  // kel.hlp as in INF_FINDFILE, and the high word is the icon number 3 from the item's line.
  long icon = ask(INF_PMICON, 1);
  EXPECT_EQ(t, "kel.hlp");
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(icon)), 2);
  EXPECT_EQ(HIWORD(static_cast<uintptr_t>(icon)), 3);
  ask(INF_PMICON, 0);
  EXPECT_EQ(t, "kel") << "an item without an icon file shows its program";
  EXPECT_EQ(ask(23, 0), 0);
  // An index past the three files is answered with 0 and an empty text, so callers have to keep
  // within INF_NFILES themselves.
  EXPECT_EQ(ask(INF_FILENAME, 99), 0);
  EXPECT_EQ(t, "");
}

TEST_F(InfFile, MissingFileCannotBeOpened) {
  // The folder "nothing" is never made, so the open itself fails and no line is read.
  std::string name = dir_ + "/nothing/SETUP.INF";
  EXPECT_EQ(SETUPINFOSYS(INF_READ, 0, name), 2);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. A line of 0 means that the file as a whole is at fault.
struct BadCase {
  const char* name;
  std::string text;  // follows a valid head
  int line;          // of the head's 8 lines and the case's own
  int reason;
};

// Lines 1-8: a file up to its [Files] header, on which each case builds.
const char kHead[] =
    "[Application]\n"
    "AppName=Kel\n"
    "DefDir=~/kel\n"
    "[Disks]\n"
    "1=Disk\n"
    "[Dirs]\n"
    "0=.\n"
    "[Files]\n";

const BadCase kBad[] = {
    {"LineTooLong", "x," + std::string(120, 'a') + ",0,1,N\n", 9, IDS_INF_LONGLINE},
    {"ControlCharacter", "x,a\x01" "b,0,1,N\n", 9, IDS_INF_CONTROL},
    {"NoEqualsInApplication", "[Application]\nDefDir ~/kel\n", 10, IDS_INF_NOEQUALS},
    {"NoEqualsInDirs", "[Dirs]\n2 share\n", 10, IDS_INF_NOEQUALS},
    {"GroupWithoutComma", "[Application]\nDefPMGroup=Tools\n", 10, IDS_INF_NOGROUPCOMMA},
    {"FourFileFields", "x,kel,0,1\n", 9, IDS_INF_FILEFIELDS},
    {"SixFileFields", "x,kel,0,1,N,more\n", 9, IDS_INF_FILEFIELDS},
    {"ThreeItemFields", "x,kel,0,1,N\n[PM Info]\nkel,Kel,kel\n", 11, IDS_INF_PMFIELDS},
    {"AppNameTooLong", "[Application]\nAppName=" + std::string(40, 'n') + "\n", 10, IDS_INF_LONGVALUE},
    {"FileNameTooLong", "x,abcdefghijklmn,0,1,N\n", 9, IDS_INF_LONGVALUE},
    {"NumberWithLetters", "x,kel,0x,1,N\n", 9, IDS_INF_NUMBER},
    {"EmptyNumber", "x,kel,,1,N\n", 9, IDS_INF_NUMBER},
    {"NumberTooLarge", "[Dirs]\n65536=share\n", 10, IDS_INF_NUMBER},
    {"SpaceNotANumber", "[Application]\nSpaceNeeded=lots\n", 10, IDS_INF_NUMBER},
    {"TooManyDisks", "[Disks]\n1=a\n2=a\n3=a\n4=a\n5=a\n6=a\n7=a\n8=a\n9=a\n10=a\n", 19, IDS_INF_TOOMANY},
    {"AbsoluteDirectory", "[Dirs]\n2=/etc\n", 10, IDS_INF_ABSOLUTE},
    {"DotDotDirectory", "[Dirs]\n2=share/../../up\n", 10, IDS_INF_DOTDOT},
    {"DotDotAlone", "[Dirs]\n2=..\n", 10, IDS_INF_DOTDOT},
    {"EmptyDirectory", "[Dirs]\n2=\n", 10, IDS_INF_BADDIRNAME},
    {"EmptyDirectoryPart", "[Dirs]\n2=share//kel\n", 10, IDS_INF_BADDIRNAME},
    {"BackslashDirectory", "[Dirs]\n2=share\\kel\n", 10, IDS_INF_BADDIRNAME},
    {"FileNameWithSlash", "x,bin/kel,0,1,N\n", 9, IDS_INF_BADFILENAME},
    {"FileNameWithBackslash", "x,bin\\kel,0,1,N\n", 9, IDS_INF_BADFILENAME},
    {"FileNameDotDot", "x,..,0,1,N\n", 9, IDS_INF_BADFILENAME},
    {"EmptyFileName", "x,,0,1,N\n", 9, IDS_INF_BADFILENAME},
    {"UnknownDirectory", "x,kel,0,1,N\ny,kel.hlp,7,1,N\n", 10, IDS_INF_UNKNOWNDIR},
    {"UnknownDisk", "x,kel,0,2,N\n", 9, IDS_INF_UNKNOWNDISK},
    {"ItemOfAnUnlistedProgram", "x,kel,0,1,N\n[PM Info]\nother,Other\n", 11, IDS_INF_UNLISTEDFILE},
    {"ItemOfAnUnlistedIcon", "x,kel,0,1,N\n[PM Info]\nkel,Kel,kel.svg,0\n", 11, IDS_INF_UNLISTEDFILE},
    {"CommandCharsInTitle", "x,kel,0,1,N\n[PM Info]\nkel,Kel [new]\n", 11, IDS_INF_COMMANDCHARS},
    {"CommandCharsInGroup", "[Application]\nDefPMGroup=K.GRP,Tools, more\n", 10, IDS_INF_COMMANDCHARS},
    {"CommandCharsInDefDir", "[Application]\nDefDir=~/kel(1)\n", 10, IDS_INF_COMMANDCHARS},
    {"CommandCharsInDirectory", "[Dirs]\n2=bin)\n", 10, IDS_INF_COMMANDCHARS},
    {"QuoteInProgram", "x,k\"el,0,1,N\n[PM Info]\nk\"el,Kel\n", 11, IDS_INF_COMMANDCHARS},
    {"TooLarge", "; " + std::string(NINFSIZE, 'x') + "\n", 0, IDS_INF_TOOBIG},
};

class Refused : public InfFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(Refused, WholeWithItsReason) {
  // A good file is read first, so that the tables hold something a refused file could spoil.
  ASSERT_EQ(read(kValid), 0);
  const BadCase& c = GetParam();
  EXPECT_EQ(read(kHead + c.text), INF_REFUSED);
  EXPECT_EQ(SETUPINF_ERROR().line, c.line);
  EXPECT_EQ(SETUPINF_ERROR().reason, c.reason);
  // The texts must be registered before load_string can find them; a reason without a text would
  // leave the user an empty message.
  REGISTER_SETUP_STRINGS();
  EXPECT_NE(load_string(static_cast<UINT>(c.reason)), "");
  // Nothing of the refused file is kept.
  std::string t;
  // Three files and this name come from kValid. The head alone would have set the name to Kel, so
  // a partial read would show here.
  EXPECT_EQ(SETUPINFOSYS(INF_NFILES, 0, t), 3);
  SETUPINFOSYS(INF_APPNAME, 0, t);
  EXPECT_EQ(t, "Varnel Editor");
}

INSTANTIATE_TEST_SUITE_P(Table, Refused, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines the format allows that look odd: they are read as the format says.
TEST_F(InfFile, OddButWellFormedLines) {
  // The sections come out of their usual order too: [Dirs] is opened again after the files and the
  // items.
  ASSERT_EQ(read("a line before any header is ignored, whatever it holds [(\n" + std::string(kHead) +
                 "x,kel,0,1,N\n"
                 "[pm info]\n"  // headers ignore case
                 "kel,Kel,,0\n"  // an empty icon file is the program's
                 "[Dirs]\n"
                 "1 = ./share\n"
                 "\t2\t=\tshare/kel\t\n"),
            0);
  std::string t;
  // A count of one shows that the lower case header was recognised; an unknown section would have
  // been skipped without an error.
  EXPECT_EQ(SETUPINFOSYS(INF_NPMITEMS, 0, t), 1);
  SETUPINFOSYS(INF_PMICON, 0, t);
  EXPECT_EQ(t, "kel");
  // Index 0 is the head's own directory, so the line with the tabs is index 2.
  SETUPINFOSYS(INF_DIRNAME, 2, t);
  EXPECT_EQ(t, "share/kel");
  // SpaceNeeded may be left out and then counts as 0.
  EXPECT_EQ(SETUPINFOSYS(INF_SPACENEEDED, 0, t), 0);
}

TEST(StripEndBlanks, BlanksAndTabsAtBothEnds) {
  for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"  a b\t", "a b"}, {"\t\t", ""}, {"", ""}, {"x", "x"}, {" \tx y z \t ", "x y z"}}) {
    // STRIPENDBLANKS changes its argument in place, so it works on a copy and the original is
    // still there for the failure message. Blanks inside the text stay.
    std::string s = in;
    STRIPENDBLANKS(s);
    EXPECT_EQ(s, out) << "[" << in << "]";
  }
}

}  // namespace
