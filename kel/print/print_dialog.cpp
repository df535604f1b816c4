// The Printer Setup dialog: the system's installed printers, one entry per port, and the
// chosen printer's driver asked for its settings. The dialog works on a copy of the record;
// Cancel leaves the printer in use as it was, even after Setup.
#include <strings.h>

#include <cstring>

#include "kel/core/init.h"
#include "kel/print/print.h"
#include "kel/screen/misc.h"

namespace {

inline constexpr char SZPSSTRUCTPROP[] = "PSSTRUCT", SZPSMODEPROP[] = "PSMode";

struct SETUPARGS {
  int mode;
  HGLOBAL current;
};
HGLOBAL CHOSEN = 0;  // the dialog's result

bool SAME(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

std::string TRIM(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

void WARN(HWND dialog, const char* text) { MessageBox(dialog, text, nullptr, MB_OK | MB_ICONEXCLAMATION); }

// The text of an entry after its tab: "device=driver,port".
std::string ENTRY_OF(HWND list, int index) {
  int n = static_cast<int>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
  if (n < 0) return {};
  std::string text(static_cast<size_t>(n) + 1, '\0');
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// The entry of device on port, or -1.
int FIND_ENTRY(HWND list, const std::string& device, const std::string& port) {
  int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::string driver, d, p;
    PARSEPRINTINFO(ENTRY_OF(list, i), 0, driver, d, p);
    if (SAME(d, device) && SAME(p, port)) return i;
  }
  return -1;
}

// Fills the list from the system's printers; false when there are none.
bool FILL_PRINTERS(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_PRINTERS);
  const int mode = static_cast<int>(GetProp(dialog, SZPSMODEPROP));
  const std::string nullport = platform::print::profile_string("windows", "NullPort");
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& device : platform::print::profile_keys("devices")) {
    std::string value = platform::print::profile_string("devices", device);
    size_t comma = value.find(',');
    if (comma == std::string::npos) continue;  // a driver without a port prints nowhere
    std::string driver = TRIM(value.substr(0, comma));
    for (size_t at = comma + 1; at <= value.size();) {
      size_t next = value.find(',', at);
      std::string port = TRIM(value.substr(at, next == std::string::npos ? std::string::npos : next - at));
      at = next == std::string::npos ? value.size() + 1 : next + 1;
      if (port.empty() || ((mode & 1) && SAME(port, nullport))) continue;
      std::string entry = device + " on " + port + "\t" + device + "=" + driver + "," + port;
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
  }
  if (SendMessage(list, LB_GETCOUNT, 0, 0) <= 0) {
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    return false;
  }
  // The printer of the working copy, else the system's default, else the first.
  PRINTERRECORD r;
  int at = LOAD_PRINTER(static_cast<HGLOBAL>(GetProp(dialog, SZPSSTRUCTPROP)), r) ? FIND_ENTRY(list, r.device, r.port) : -1;
  if (at < 0) {
    std::string driver, device, port;
    PARSEPRINTINFO(platform::print::profile_string("windows", "device"), 0, driver, device, port);
    at = FIND_ENTRY(list, device, port);
  }
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at < 0 ? 0 : at), 0);
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  return true;
}

void CLOSE(HWND dialog, HGLOBAL result) {
  CHOSEN = result;
  EndDialog(dialog, result ? IDOK : IDCANCEL);
}

// OK (no owner: the driver does not prompt) or Setup (the driver shows its dialog).
void ASK_DRIVER(HWND dialog, bool prompt) {
  HWND list = GetDlgItem(dialog, IDC_PRINTERS);
  int index = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  if (index < 0) return;
  HGLOBAL working = static_cast<HGLOBAL>(GetProp(dialog, SZPSSTRUCTPROP));
  int result = SETUPNEWPRINTER(&working, prompt ? dialog : 0, ENTRY_OF(list, index));
  SetProp(dialog, SZPSSTRUCTPROP, working);
  static const char* const TEXTS[] = {"", "Cannot find printer driver.", "Invalid printer driver.",
                                      "Insufficient memory.", "The printer driver's setup failed."};
  if (result) {
    WARN(dialog, TEXTS[result]);
  } else if (!prompt) {
    RemoveProp(dialog, SZPSSTRUCTPROP);
    CLOSE(dialog, working);
    return;
  }
  if (prompt) {
    SendMessage(dialog, DM_SETDEFID, IDOK, 0);
    SetFocus(list);
  }
}

}  // namespace

BOOL PRINTERSETUPPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* args = reinterpret_cast<const SETUPARGS*>(lParam);
      PRINTERRECORD copy;
      LOAD_PRINTER(args->current, copy);
      HGLOBAL working = STORE_PRINTER(copy);
      if (!working) {
        WARN(dialog, "Insufficient memory.");
        CLOSE(dialog, 0);
        return TRUE;
      }
      // One stop beyond the list's width keeps each entry's part after its tab out of sight.
      int stop = 1000;
      SendDlgItemMessage(dialog, IDC_PRINTERS, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
      SetProp(dialog, SZPSSTRUCTPROP, working);
      SetProp(dialog, SZPSMODEPROP, static_cast<HANDLE>(args->mode));
      if (!FILL_PRINTERS(dialog)) {
        WARN(dialog, "No printers installed.");
        GlobalFree(static_cast<HGLOBAL>(RemoveProp(dialog, SZPSSTRUCTPROP)));
        CLOSE(dialog, 0);
        return TRUE;
      }
      SetFocus(GetDlgItem(dialog, IDC_PRINTERS));
      return FALSE;
    }
    case WM_WININICHANGE:
    case WM_DEVMODECHANGE:
      if (!FILL_PRINTERS(dialog)) {
        WARN(dialog, "No printers installed.");
        GlobalFree(static_cast<HGLOBAL>(RemoveProp(dialog, SZPSSTRUCTPROP)));
        CLOSE(dialog, 0);
      }
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: ASK_DRIVER(dialog, false); return TRUE;
        case IDC_PRINTERSETUP: ASK_DRIVER(dialog, true); return TRUE;
        case IDCANCEL:
          GlobalFree(static_cast<HGLOBAL>(RemoveProp(dialog, SZPSSTRUCTPROP)));
          CLOSE(dialog, 0);
          return TRUE;
        case IDC_PRINTERS:
          if (HIWORD(lParam) == LBN_DBLCLK) {
            // As the default button: OK, or Setup while it is the default.
            LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
            ASK_DRIVER(dialog, HIWORD(def) == DC_HASDEFID && LOWORD(def) == IDC_PRINTERSETUP);
          }
          return TRUE;
      }
      break;
    case WM_DESTROY:
      RemoveProp(dialog, SZPSSTRUCTPROP);
      RemoveProp(dialog, SZPSMODEPROP);
      return FALSE;
  }
  return FALSE;
}

HGLOBAL PRINTERSETUP(HWND owner, int mode, HGLOBAL current) {
  if (!FindDialogResource(SZPRINTERSETUPDLG)) REGISTER_PRINT_DIALOGS();
  SETUPARGS args{mode, current};
  CHOSEN = 0;
  DIALOGBOXINSTANCE(IDD_PRINTERSETUP, PRINTERSETUPPROC, owner,
                    reinterpret_cast<LPARAM>(&args));
  HGLOBAL chosen = CHOSEN;
  CHOSEN = 0;
  return chosen;
}

void PRINTER_SETUP() {
  HGLOBAL chosen = PRINTERSETUP(GetFocus() ? GetFocus() : HWNDFRAME, 1, HMEMPS1);
  if (!chosen) return;
  if (HMEMPS1) GlobalFree(HMEMPS1);
  HMEMPS1 = chosen;
}
