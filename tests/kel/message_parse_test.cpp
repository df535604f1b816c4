// The message families: lines of real tools' output into file, line, column and text; the
// number reader and the tokenizer at the ends of a line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kel/tools/message.h"

namespace {

// Each family stands for one parser, and the same text can be a message to one parser and nothing
// to another, so every row of the table names its family.
enum Family { BC, MSC, TPW, GNU };

// When ok is false only the refusal is checked; the fields after it are fillers. A column of 0
// means that the line gave none.
struct ParseCase {
  Family family;
  std::string line;
  bool ok;
  std::string file;
  uint32_t line_no, column;
  std::string text;
};

// The parser fills m through the reference, and its result tells only whether the line is a
// message. The final return is reached only by a value outside the four families.
int PARSE(Family f, const std::string& line, MESSAGE& m) {
  switch (f) {
    case BC: return PARSE_BC(line, m);
    case MSC: return PARSE_MSC(line, m);
    case TPW: return PARSE_TPW(line, m);
    case GNU: return PARSE_GNU(line, m);
  }
  return 0;
}

// Each family has lines it must take and lines it must refuse. For MSC a blank before the colon
// matters: "(12) : error C2065: x" keeps "error C2065:" in the text, "(12): error C2065: x" drops
// it. A GNU line number too big for 32 bits, such as 99999999999, stays at UINT32_MAX instead of
// wrapping.
const ParseCase kLines[] = {
    {BC, "Error HELLO.CPP 12: Undefined symbol x", true, "HELLO.CPP", 12, 0, "Undefined symbol x"},
    {BC, "Warning /src/a.c 7: Possible loss of precision", true, "/src/a.c", 7, 0, "Possible loss of precision"},
    {BC, "error hello.c 3: lower case is no message", false, "", 0, 0, ""},
    {BC, "Error", true, "", 0, 0, ""},  // nothing after the kind: no field reads past the end
    {BC, "Error a.c 5:", true, "a.c", 5, 0, ""},
    {MSC, "HELLO.C(12) : error C2065: x : undefined", true, "HELLO.C", 12, 0, "error C2065: x : undefined"},
    {MSC, "HELLO.C(12): error C2065: x : undefined", true, "HELLO.C", 12, 0, "x : undefined"},
    {MSC, "hello.c(3) : Warning W1: w", true, "hello.c", 3, 0, "Warning W1: w"},
    {MSC, "Microsoft (R) C Optimizing Compiler", false, "", 0, 0, ""},
    {MSC, "x(error", true, "x", 0, 0, ""},
    {TPW, "HELLO.PAS(12): Error 3: Identifier expected.", true, "HELLO.PAS", 12, 0, "Identifier expected."},
    {TPW, "HELLO.PAS(12): error 3: lower case", false, "", 0, 0, ""},
    {GNU, "a.c:3:5: error: 'x' undeclared (first use in this function)", true, "a.c", 3, 5,
     "error: 'x' undeclared (first use in this function)"},
    {GNU, "lib/b.h:10: warning: old style", true, "lib/b.h", 10, 0, "warning: old style"},
    {GNU, "src/x.c:12:int main(void)", true, "src/x.c", 12, 0, "int main(void)"},
    {GNU, "Makefile:3: *** missing separator.  Stop.", true, "Makefile", 3, 0, "*** missing separator.  Stop."},
    {GNU, "./main.go:10:2: undefined: x", true, "./main.go", 10, 2, "undefined: x"},
    {GNU, "  --> src/main.rs:2:5", true, "src/main.rs", 2, 5, ""},
    {GNU, "\x1b[01m\x1b[Ka.c:3:5:\x1b[m\x1b[K \x1b[01;31m\x1b[Kerror: \x1b[m\x1b[Kx", true, "a.c", 3, 5, "error: x"},
    {GNU, "a.c:99999999999:1: far", true, "a.c", UINT32_MAX, 1, "far"},
    {GNU, "In file included from a.c:3:", false, "", 0, 0, ""},
    {GNU, "                 from b.c:5:", false, "", 0, 0, ""},
    {GNU, "a.c: In function 'main':", false, "", 0, 0, ""},
    {GNU, "make: *** [Makefile:3: all] Error 1", false, "", 0, 0, ""},
    {GNU, "make[1]: Entering directory '/src/lib'", false, "", 0, 0, ""},
    {GNU, "cc1: some warnings being treated as errors", false, "", 0, 0, ""},
    {GNU, "/usr/bin/ld: a.o: in function `main':", false, "", 0, 0, ""},
    {GNU, ":3: no file", false, "", 0, 0, ""},
    {GNU, "a.c:3", false, "", 0, 0, ""},
};

class MessageLines : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MessageLines, GiveTheirFields) {
  const ParseCase& c = GetParam();
  MESSAGE m;
  // A wrong verdict ends the test here, so the fields are never compared after a parse that went
  // the other way.
  ASSERT_EQ(PARSE(c.family, c.line, m) != 0, c.ok);
  if (!c.ok) return;
  EXPECT_EQ(m.file, c.file);
  EXPECT_EQ(m.line, c.line_no);
  EXPECT_EQ(m.column, c.column);
  EXPECT_EQ(m.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, MessageLines, ::testing::ValuesIn(kLines));

// Leading blanks and one sign are taken, then digits up to the first other character, so "\t 7 8"
// gives 7 and "--1" gives 0. Overflow wraps modulo 2^32: 4294967297 is 2^32 + 1 and gives 1.
TEST(Atol, ReadsDecimalTextAndWraps) {
  const std::pair<const char*, int32_t> cases[] = {
      {" +12x", 12}, {"-3", -3}, {"\t 7 8", 7}, {"abc", 0}, {"", 0}, {"4294967297", 1}, {"--1", 0},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(ATOL(text), want) << text;
}

// The lines real tools write, made here where the tools are installed.
class RealTools : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("kel_tools_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "b.c") << "int main(void) {\n  return x;\n}\n";
    std::ofstream(dir / "Makefile") << "all:\nbroken line\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  static bool HAVE(const char* tool) {
    // The shell's exit status is 0 only when it finds the tool.
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
  }
  std::vector<std::string> OUTPUT(const std::string& command) {
    std::vector<std::string> lines;
    // Compilers and make report errors on stderr, so it is joined to the pipe that is read here.
    std::string cmd = "cd '" + dir.string() + "' && " + command + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[4096];
    // A line longer than the buffer arrives in pieces, each stored as a line of its own. If popen
    // fails the list stays empty, and EXPECT_MESSAGE then fails.
    while (p && std::fgets(buf, sizeof buf, p)) {
      std::string s = buf;
      if (!s.empty() && s.back() == '\n') s.pop_back();
      lines.push_back(s);
    }
    // The exit status is ignored, since the compilers and make are meant to fail on these inputs.
    if (p) ::pclose(p);
    return lines;
  }
  // The one message of the output at that line and column, and no line naming another file.
  void EXPECT_MESSAGE(const std::vector<std::string>& lines, const std::string& file, uint32_t line,
                      uint32_t column, const std::string& text_start) {
    int found = 0;
    for (const std::string& l : lines) {
      MESSAGE m;
      // Source excerpts, carets and summaries are no messages and are passed over; whatever does
      // parse must name the expected file.
      if (!PARSE_GNU(l, m)) continue;
      EXPECT_EQ(m.file, file) << l;
      // rfind from position 0 tests for a prefix, so the rest of the tool's wording may differ
      // between versions.
      if (m.line == line && m.column == column && m.text.rfind(text_start, 0) == 0) ++found;
    }
    EXPECT_GE(found, 1) << testing::PrintToString(lines);
  }
  std::filesystem::path dir;
};

TEST_F(RealTools, Gcc) {
  if (!HAVE("gcc")) GTEST_SKIP() << "gcc is not installed";
  // Output to a pipe has no colours by default; forcing them makes the parser meet real escape
  // sequences.
  EXPECT_MESSAGE(OUTPUT("gcc -fdiagnostics-color=always -c b.c"), "b.c", 2, 10, "error:");
}

TEST_F(RealTools, Clang) {
  if (!HAVE("clang")) GTEST_SKIP() << "clang is not installed";
  EXPECT_MESSAGE(OUTPUT("clang -fcolor-diagnostics -c b.c"), "b.c", 2, 10, "error:");
}

TEST_F(RealTools, Make) {
  if (!HAVE("make")) GTEST_SKIP() << "make is not installed";
  // make gives no column, hence 0.
  EXPECT_MESSAGE(OUTPUT("make"), "Makefile", 2, 0, "***");
}

TEST_F(RealTools, GrepWithLineNumbers) {
  if (!HAVE("grep")) GTEST_SKIP() << "grep is not installed";
  // With a single file grep leaves its name out unless -H asks for it.
  EXPECT_MESSAGE(OUTPUT("grep -nH return b.c"), "b.c", 2, 0, " return x;");  // one blank goes, as after a colon
}

}  // namespace
