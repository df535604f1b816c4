// docs/USING.md carries the key table as the program builds it in: a change to the built-in
// bindings that the page does not follow fails here. KEL_UPDATE_DOCS=1 writes the page's table
// anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kel/commands/bind.h"

namespace {

const std::string BEGIN = "<!-- The key table below is generated: see tests/kel/docs_using.cpp. -->\n";
const std::string END = "<!-- End of the generated key table. -->\n";

std::string KEYLIST(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += (out.empty() ? "`" : ", `") + k + "`";
  return out;
}

// The table from the built-in bindings: each command with its keys in key-table order, the
// commands without a key, and the keys bound to nothing.
std::string KEYTABLE() {
  DEFAULT_BINDINGS();
  std::map<std::string, std::vector<std::string>> keys;
  std::vector<std::string> unbound;
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k) {
    if (*k->cmdname) keys[k->cmdname].push_back(k->keytext);
    else unbound.push_back(k->keytext);
  }
  std::ostringstream out;
  out << "## Commands and their keys\n\n| command | keys |\n|---|---|\n";
  std::vector<std::string> keyless;
  for (const NAMEENTRY* n = NAMES; n->handler; ++n) {
    auto it = keys.find(n->cmdname);
    if (it == keys.end()) keyless.push_back(n->cmdname);
    else out << "| " << n->cmdname << " | " << KEYLIST(it->second) << " |\n";
  }
  out << "\n## Commands without a key\n\nBind them with Options > Key Assignments, or in a key-map file.\n\n";
  for (const std::string& c : keyless) out << (&c == &keyless.front() ? "" : ", ") << c;
  out << "\n\n## Keys bound to nothing\n\n" << KEYLIST(unbound) << "\n\n";
  return out.str();
}

TEST(UsingDoc, HoldsTheBuiltInKeyTable) {
  std::string path = std::string(KEL_SOURCE_DIR) + "/docs/USING.md";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  std::string page = text.str();
  size_t b = page.find(BEGIN), e = page.find(END);
  ASSERT_NE(b, std::string::npos) << "no start mark in " << path;
  ASSERT_NE(e, std::string::npos) << "no end mark in " << path;
  ASSERT_LT(b, e);
  b += BEGIN.size();
  std::string want = KEYTABLE();
  if (page.compare(b, e - b, want) == 0) return;
  if (const char* u = std::getenv("KEL_UPDATE_DOCS"); u && *u == '1') {
    page.replace(b, e - b, want);
    std::ofstream(path, std::ios::binary) << page;
    GTEST_SKIP() << path << " written anew";
  }
  ADD_FAILURE() << path << " differs from the built-in key table; "
                << "KEL_UPDATE_DOCS=1 build/tests/kel_tests --gtest_filter=UsingDoc.* writes it anew";
}

}  // namespace
