// The Program Manager's command language.
#include <gtest/gtest.h>

#include "platform/dde/progman.h"

namespace {

using platform::progman::Command;
using platform::progman::parse_commands;

// Feeds command texts to parse_commands() and compares the names and arguments that come out, in
// order. A text is accepted or refused as a whole: a sound first command does not save a text that
// goes wrong later.
struct Case {
  const char* text;
  std::vector<std::pair<std::string, std::vector<std::string>>> want;
};

TEST(ProgmanCommands, Parse) {
  // Blanks around names and arguments are dropped, and quotes protect commas, brackets and
  // parentheses. An empty place between commas counts as an argument, while "()" gives none.
  const Case cases[] = {
      {"[CreateGroup(Tools,TOOLS.GRP)]", {{"CreateGroup", {"Tools", "TOOLS.GRP"}}}},
      {"[CreateGroup(Tools)]", {{"CreateGroup", {"Tools"}}}},
      {"[AddItem(/opt/kel/kel,Varnel Editor,/opt/kel/kel.svg,0)]",
       {{"AddItem", {"/opt/kel/kel", "Varnel Editor", "/opt/kel/kel.svg", "0"}}}},
      {"  [ ShowGroup ( Tools , 1 ) ]  \r\n", {{"ShowGroup", {"Tools", "1"}}}},
      {"[A(x)][B(y,z)]", {{"A", {"x"}}, {"B", {"y", "z"}}}},
      {"[Reload]", {{"Reload", {}}}},
      {"[Reload()]", {{"Reload", {}}}},
      {"[AddItem(a,,c)]", {{"AddItem", {"a", "", "c"}}}},
      {"[AddItem(\"/my dir/a,b (1)/kel\",\"Title [x]\")]", {{"AddItem", {"/my dir/a,b (1)/kel", "Title [x]"}}}},
      {"[CreateGroup(Über Straße)]", {{"CreateGroup", {"Über Straße"}}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = parse_commands(c.text);
    // Empty text passes here too: it is an empty list of commands, not a refusal.
    ASSERT_TRUE(got);
    // Stops the test on a wrong count, before the loop indexes past the end.
    ASSERT_EQ(got->size(), c.want.size());
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ((*got)[i].name, c.want[i].first);
      EXPECT_EQ((*got)[i].args, c.want[i].second);
    }
  }
}

TEST(ProgmanCommands, MalformedTextIsRefusedWhole) {
  for (const char* text : {"CreateGroup(Tools)", "[CreateGroup(Tools)", "[CreateGroup(Tools]",
                           "[CreateGroup(Tools))]", "[(Tools)]", "[CreateGroup(\"Tools)]",
                           "[A(x)] junk", "[A(x)(y)]", "[A(x\"y\")]", "[A(x[y)]", "[A(x)]]",
                           "[A B]", "[A(x)] [B(y"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_commands(text));
  }
}

}  // namespace
