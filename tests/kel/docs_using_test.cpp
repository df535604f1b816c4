// docs/USING.md carries the key table as the program builds it in, and the keys the shipped
// common.key changes: a change to either map that the page does not follow fails here.
// KEL_UPDATE_DOCS=1 writes the page's tables anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kel/commands/bind.h"

namespace {

const std::string BEGIN = "<!-- The key table below is generated: see tests/kel/docs_using_test.cpp. -->\n";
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

// The keys whose command common.key changes, in table order.
std::string COMMONTABLE() {
  DEFAULT_BINDINGS();
  std::vector<std::string> builtin;
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k) builtin.push_back(k->cmdname);
  COMMON_BINDINGS();
  std::ostringstream out;
  out << "| key | built in | common.key |\n|---|---|---|\n";
  for (size_t i = 0; KEYTAB[i].keyid; ++i)
    if (builtin[i] != KEYTAB[i].cmdname)
      out << "| `" << KEYTAB[i].keytext << "` | " << (builtin[i].empty() ? "—" : builtin[i]) << " | "
          << (*KEYTAB[i].cmdname ? KEYTAB[i].cmdname : "—") << " |\n";
  DEFAULT_BINDINGS();
  return out.str();
}

struct Section {
  const char* name;
  std::string begin, end;
  std::string (*table)();
};

TEST(UsingDoc, HoldsTheKeyTablesOfBothMaps) {
  const Section sections[] = {
      {"the built-in key table", BEGIN, END, KEYTABLE},
      {"the common.key table",
       "<!-- The common.key table below is generated: see tests/kel/docs_using_test.cpp. -->\n",
       "<!-- End of the generated common.key table. -->\n", COMMONTABLE},
  };
  std::string path = std::string(KEL_SOURCE_DIR) + "/docs/USING.md";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  std::string page = text.str();
  bool rewrite = false;
  const char* u = std::getenv("KEL_UPDATE_DOCS");
  for (const Section& sec : sections) {
    size_t b = page.find(sec.begin), e = page.find(sec.end);
    ASSERT_NE(b, std::string::npos) << "no start mark of " << sec.name << " in " << path;
    ASSERT_NE(e, std::string::npos) << "no end mark of " << sec.name << " in " << path;
    ASSERT_LT(b, e);
    b += sec.begin.size();
    std::string want = sec.table();
    if (page.compare(b, e - b, want) == 0) continue;
    if (u && *u == '1') {
      page.replace(b, e - b, want);
      rewrite = true;
      continue;
    }
    ADD_FAILURE() << path << " differs from " << sec.name << "; "
                  << "KEL_UPDATE_DOCS=1 build/tests/kel_tests --gtest_filter=UsingDoc.* writes it anew";
  }
  if (rewrite) {
    std::ofstream(path, std::ios::binary) << page;
    GTEST_SKIP() << path << " written anew";
  }
}

}  // namespace
