// Writes the editor's help file: the text of kel.hlp.in with its line "%KEYS%" replaced by the
// built-in key table, so that the keys topic cannot go stale. Usage: kel-helpgen IN OUT
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "kel/commands/bind.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kel-helpgen IN OUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "kel-helpgen: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string text{std::istreambuf_iterator<char>(in), {}};
  DEFAULT_BINDINGS();
  std::string keys;
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k) {
    if (!k->cmdname[0]) continue;
    std::string key = k->keytext;
    keys += "  " + key + std::string(key.size() < 20 ? 20 - key.size() : 1, ' ') + k->cmdname + "\n";
  }
  const std::string mark = "%KEYS%\n";
  size_t at = text.find(mark);
  if (at == std::string::npos) {
    std::cerr << "kel-helpgen: no %KEYS% line in " << argv[1] << "\n";
    return 1;
  }
  text.replace(at, mark.size(), keys);
  std::ofstream out(argv[2], std::ios::binary);
  out << text;
  return out.good() ? 0 : 1;
}
