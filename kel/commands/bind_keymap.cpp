// Key-map files: the application name with its zero byte, menuaccel (2 bytes, little-endian),
// then a 54-byte record for every bound key in table order: keyid (2 bytes), the key's name
// (18 bytes) and the command's name (32 bytes), zero-padded, and 2 bytes that are not read.
#include <strings.h>

#include <cstring>

#include "kel/commands/bind.h"
#include "kel/core/init.h"
#include "kel/files/file_write.h"
#include "kel/screen/display_status.h"

namespace {

constexpr size_t NHEADER = sizeof SZAPPNAME;  // with its zero byte
constexpr size_t NRECORD = 2 + NKEYTEXT + NCMDNAME + 2;

void WARN(const char* text) { MessageBox(GetFocus(), text, SZAPPNAME, MB_OK | MB_ICONEXCLAMATION); }

// A record's text field: up to its first zero byte, never past the field.
void FIELD(char* out, const unsigned char* field, size_t n) {
  size_t len = strnlen(reinterpret_cast<const char*>(field), n);
  memcpy(out, field, len);
  out[len] = '\0';
}

// Commands that were renamed keep working from older files.
const char* CURRENT_NAME(const char* cmdname) {
  if (strcasecmp(cmdname, "insert_tab") == 0) return "tab_right";
  if (strcasecmp(cmdname, "file_status") == 0) return "current_buffer";
  return cmdname;
}

}  // namespace

std::string KEYMAPPATH(const std::string& name) {
  if (name.find('/') != std::string::npos || is_file(name)) return name;
  if (is_file(SZPREFIX + name)) return SZPREFIX + name;
  std::string shipped = SHIPPEDFILE(name);
  return is_file(shipped) ? shipped : name;
}

int LOADKEYMAP(const char* name, int complain) {
  if (!name || !*name) return 0;
  HFILE f = _lopen(KEYMAPPATH(name).c_str(), READ);
  if (f == HFILE_ERROR) {
    if (complain) WARN("File does not exist.");
    return 0;
  }
  char header[NHEADER];
  unsigned char menuaccel[2];
  if (_lread(f, header, NHEADER) != NHEADER || memcmp(header, SZAPPNAME, NHEADER) != 0 ||
      _lread(f, menuaccel, 2) != 2) {
    WARN("Invalid keyboard configuration file.");
    _lclose(f);
    return 0;
  }
  CONFIG.menuaccel = static_cast<uint16_t>(menuaccel[0] | menuaccel[1] << 8);
  UNBIND_ALL();
  unsigned char record[NRECORD];
  while (_lread(f, record, NRECORD) == NRECORD) {
    char keytext[NKEYTEXT + 1], cmdname[NCMDNAME + 1];
    FIELD(keytext, record + 2, NKEYTEXT);
    FIELD(cmdname, record + 2 + NKEYTEXT, NCMDNAME);
    BIND_KEY(keytext, CURRENT_NAME(cmdname));
  }
  _lclose(f);
  RESOLVE_BINDINGS();
  return 1;
}

std::string KEYMAPBYTES() {
  std::string out(SZAPPNAME, NHEADER);
  out += static_cast<char>(CONFIG.menuaccel & 0xFF);
  out += static_cast<char>(CONFIG.menuaccel >> 8);
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k) {
    if (!k->cmdname[0]) continue;
    char record[NRECORD] = {};
    record[0] = static_cast<char>(k->keyid & 0xFF);
    record[1] = static_cast<char>(k->keyid >> 8);
    strncpy(record + 2, k->keytext, NKEYTEXT - 1);
    strncpy(record + 2 + NKEYTEXT, k->cmdname, NCMDNAME - 1);
    out.append(record, NRECORD);
  }
  return out;
}

std::string KEYMAPSAVEPATH(const std::string& name) {
  if (name.find('/') != std::string::npos || is_file(name)) return name;
  return SZPREFIX + name;
}

int SAVEKEYMAP(const char* name) {
  if (!name || !*name) return 0;
  const std::string path = KEYMAPSAVEPATH(name);
  auto write = [](int fd) {
    std::string out = KEYMAPBYTES();
    return WRITE_ALL(fd, out.data(), out.size());
  };
  if (REPLACE_FILE(path, write, false, nullptr) == REPLACE_FAILED) {
    // At once: the dialog that saves stays open, and the line may still say an earlier save went well.
    STATUS_OUT("Write failed", 1);
    return 0;
  }
  STATUS_OUT("Write successful", 1);
  return 1;
}
