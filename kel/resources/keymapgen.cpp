// Writes a key map from the bindings the program builds in: common.key, the key map shipped
// beside the editor for users of today's editors, or with --default the editor's own default
// key table (DEFAULT.KEY of the distribution). Usage: kel-keymapgen [--default] OUT
#include <fstream>
#include <iostream>
#include <string>

#include "kel/commands/bind.h"

int main(int argc, char** argv) {
  const bool own = argc == 3 && std::string(argv[1]) == "--default";
  if (argc != 2 && !own) {
    std::cerr << "usage: kel-keymapgen [--default] OUT\n";
    return 2;
  }
  if (own) DEFAULT_BINDINGS();
  else COMMON_BINDINGS();
  CONFIG.menuaccel = 1;
  std::string bytes = KEYMAPBYTES();
  std::ofstream out(argv[argc - 1], std::ios::binary);
  out << bytes;
  return out.good() ? 0 : 1;
}
