// Writes common.key, the key map shipped beside the editor for users of today's editors, from
// the bindings the program builds in. Usage: kel-keymapgen OUT
#include <fstream>
#include <iostream>
#include <string>

#include "kel/commands/bind.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kel-keymapgen OUT\n";
    return 2;
  }
  COMMON_BINDINGS();
  CONFIG.menuaccel = 1;
  std::string bytes = KEYMAPBYTES();
  std::ofstream out(argv[1], std::ios::binary);
  out << bytes;
  return out.good() ? 0 : 1;
}
