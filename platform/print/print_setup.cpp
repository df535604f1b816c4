// The drivers' setup dialogs: the output file and paper of the file drivers, the copies, media
// and orientation of a print system's destination. Nothing is taken until every field is
// sound; a field that is not says so and the dialog stays.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/dialog/dialog.h"
#include "platform/dialog/msgbox.h"
#include "platform/kernel/kernel.h"
#include "platform/print/print_impl.h"
#include "platform/window.h"

namespace platform::print {

namespace {

// Shows one modal dialog whose fields depend on the driver, and puts the answers into a DEVMODE
// and the driver's extra data. The two entry points describe the dialog in a Setup and hand it to
// run, which lets the dialog work on a copy of the data. SETUPDLG loads the controls when the
// dialog opens and, on OK, has take check and store them. The dialog procedure finds its data
// through the static current, which run sets before opening the dialog and clears afterwards.
constexpr int IDC_OUTPUT = 100, IDC_PAPER = 101, IDC_LANDSCAPE = 102, IDC_COPIES = 103, IDC_MEDIA = 104;

struct Paper {
  short id;
  const char* name;
  int width, length;  // 1/100 mm
};
// The order here is the order of the paper list on screen: fill and take turn a list index into an
// entry of this table and back.
constexpr Paper kPapers[] = {{DMPAPER_A4, "A4", 21000, 29700},
                             {DMPAPER_A5, "A5", 14800, 21000},
                             {DMPAPER_LETTER, "Letter", 21590, 27940},
                             {DMPAPER_LEGAL, "Legal", 21590, 35560}};

// What one dialog shows and changes. The flags choose the fields and also how the extra data of dm
// is read: file means FILEDRIVEREXTRA, cups means CUPSDRIVEREXTRA.
struct Setup {
  std::string caption;
  DEVMODE* dm = nullptr;
  bool file = false, paper = false, cups = false;
  std::vector<std::string> media;
  std::string hint;  // what an empty output file means
};
Setup* current = nullptr;  // the dialog open now: they are modal, one at a time

DialogItem item(const char* cls, const char* text, int id, DWORD style, int x, int y, int w, int h = 1) {
  return {cls, text, id, WS_VISIBLE | style, x, y, w, h};
}

DialogTemplate layout(const Setup& s) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.caption = s.caption;
  t.cx = 60;
  // The next free row; each block moves it on by what it used. With file and paper the paper field
  // lands in row 4, the check box in 6, the buttons in 8, and the height becomes 11.
  int y = 1;
  if (s.file) {
    t.items.push_back(item("static", "&Output file:", -1, SS_LEFT, 2, y, 14));
    t.items.push_back(item("edit", "", IDC_OUTPUT, WS_TABSTOP | ES_AUTOHSCROLL, 16, y, 40));
    t.items.push_back(item("static", s.hint.c_str(), -1, SS_LEFT, 2, y + 1, 56));
    y += 3;
  }
  if (s.cups) {
    t.items.push_back(item("static", "&Copies:", -1, SS_LEFT, 2, y, 14));
    t.items.push_back(item("edit", "", IDC_COPIES, WS_TABSTOP, 16, y, 6));
    y += 2;
    t.items.push_back(item("static", "&Media:", -1, SS_LEFT, 2, y, 14));
    // The media can be typed as well as picked, so take has to compare the text with the list.
    t.items.push_back(item("combobox", "", IDC_MEDIA, WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL, 16, y, 40, 8));
    y += 2;
  }
  if (s.paper) {
    t.items.push_back(item("static", "&Paper:", -1, SS_LEFT, 2, y, 14));
    t.items.push_back(item("combobox", "", IDC_PAPER, WS_TABSTOP | CBS_DROPDOWNLIST, 16, y, 14, 6));
    y += 2;
  }
  t.items.push_back(item("button", "&Landscape", IDC_LANDSCAPE, WS_TABSTOP | BS_AUTOCHECKBOX, 16, y, 20));
  y += 2;
  t.items.push_back(item("button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 16, y, 10));
  t.items.push_back(item("button", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 30, y, 10));
  t.cy = y + 3;
  return t;
}

std::string trimmed(const char* s) {
  std::string t = s;
  // With nothing but blanks both searches return npos: the first erase empties the string, and
  // npos + 1 wraps to 0 for the second, which then has nothing to remove.
  t.erase(0, t.find_first_not_of(" \t"));
  t.erase(t.find_last_not_of(" \t") + 1);
  return t;
}

void fill(HWND dlg, const Setup& s) {
  if (s.file) {
    // One character more than take accepts, so a name that is too long is refused with a message
    // and not quietly cut to one that fits.
    SendDlgItemMessage(dlg, IDC_OUTPUT, EM_LIMITTEXT, CCHOUTPUTFILE, 0);
    SetDlgItemText(dlg, IDC_OUTPUT, extra_of<FILEDRIVEREXTRA>(s.dm)->output);
  }
  if (s.paper) {
    for (const Paper& p : kPapers) {
      SendDlgItemMessage(dlg, IDC_PAPER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name));
      // A paper size that is not in the table selects nothing, and take then leaves the size as it
      // was.
      if (p.id == s.dm->dmPaperSize)
        SendDlgItemMessage(dlg, IDC_PAPER, CB_SETCURSEL, static_cast<WPARAM>(&p - kPapers), 0);
    }
  }
  if (s.cups) {
    SetDlgItemInt(dlg, IDC_COPIES, static_cast<UINT>(s.dm->dmCopies), FALSE);
    for (const std::string& m : s.media) SendDlgItemMessage(dlg, IDC_MEDIA, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m.c_str()));
    SendDlgItemMessage(dlg, IDC_MEDIA, CB_LIMITTEXT, CCHMEDIA - 1, 0);
    SetDlgItemText(dlg, IDC_MEDIA, extra_of<CUPSDRIVEREXTRA>(s.dm)->media);
  }
  CheckDlgButton(dlg, IDC_LANDSCAPE, s.dm->dmOrientation == DMORIENT_LANDSCAPE ? BST_CHECKED : BST_UNCHECKED);
}

// Returns false so that take can report a field and give up in one statement; the focus goes to
// the field at fault.
bool refuse(HWND dlg, int id, const std::string& why) {
  MessageBox(dlg, why.c_str(), current ? current->caption.c_str() : "Setup", MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(dlg, id));
  return false;
}

// Reads and checks every field; the data changes only when all of them are sound.
bool take(HWND dlg, Setup& s) {
  std::string output;
  if (s.file) {
    // Larger than the longest name accepted, so that the length check below sees an excess.
    std::vector<char> buf(CCHOUTPUTFILE + 2);
    GetDlgItemText(dlg, IDC_OUTPUT, buf.data(), static_cast<int>(buf.size()));
    std::string typed = trimmed(buf.data());
    // An empty field skips the checks and is stored as an empty name.
    if (!typed.empty()) {
      output = full_path(typed);
      if (output.size() >= CCHOUTPUTFILE) return refuse(dlg, IDC_OUTPUT, "The file name is too long.");
      // Everything up to and including the last slash: "/tmp/out.pdf" gives "/tmp/".
      std::string folder = output.substr(0, output.find_last_of('/') + 1);
      struct stat st{};
      if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return refuse(dlg, IDC_OUTPUT, format("The folder %s does not exist.", folder.c_str()));
      // A file that does not exist yet passes, and so does an existing one; only a folder of that
      // name is refused.
      if (::stat(output.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return refuse(dlg, IDC_OUTPUT, format("%s is a folder.", output.c_str()));
    }
  }
  int copies = s.dm->dmCopies;
  std::string media;
  if (s.cups) {
    BOOL ok = FALSE;
    copies = static_cast<int>(GetDlgItemInt(dlg, IDC_COPIES, &ok, FALSE));
    if (!ok || copies < 1 || copies > 999) return refuse(dlg, IDC_COPIES, "Copies must be a number from 1 to 999.");
    char buf[CCHMEDIA + 2];
    GetDlgItemText(dlg, IDC_MEDIA, buf, sizeof buf);
    media = trimmed(buf);
    if (media.size() >= CCHMEDIA) return refuse(dlg, IDC_MEDIA, "The media name is too long.");
    // An empty name is accepted without being in the list. The comparison is exact, upper and
    // lower case included.
    if (!media.empty() && std::find(s.media.begin(), s.media.end(), media) == s.media.end())
      return refuse(dlg, IDC_MEDIA, format("The printer offers no media %s.", media.c_str()));
  }
  // From here on nothing can refuse. The length checks above are what bounds these copies, so a
  // new check belongs before this line.
  if (s.file) std::strcpy(extra_of<FILEDRIVEREXTRA>(s.dm)->output, output.c_str());
  if (s.cups) {
    s.dm->dmCopies = static_cast<short>(copies);
    std::strcpy(extra_of<CUPSDRIVEREXTRA>(s.dm)->media, media.c_str());
  }
  if (s.paper) {
    LRESULT i = SendDlgItemMessage(dlg, IDC_PAPER, CB_GETCURSEL, 0, 0);
    // With no selection the index is negative and the paper size stays unchanged.
    if (i >= 0 && i < static_cast<LRESULT>(std::size(kPapers))) s.dm->dmPaperSize = kPapers[i].id;
  }
  s.dm->dmOrientation = IsDlgButtonChecked(dlg, IDC_LANDSCAPE) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  return true;
}

BOOL SETUPDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      fill(dlg, *current);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        // When take refuses, the dialog is not ended and the user can correct the field.
        if (take(dlg, *current)) EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// Runs the dialog on a copy; data changes only on OK.
int run(Setup s, HWND owner) {
  // A second dialog would overwrite current under the first one, so it is turned away with -1.
  if (current) return -1;
  // The driver's extra data lies directly behind the public part, so both sizes are needed to copy
  // it along.
  std::vector<unsigned char> copy(s.dm->dmSize + s.dm->dmDriverExtra);
  std::memcpy(copy.data(), s.dm, copy.size());
  DEVMODE* original = s.dm;
  s.dm = reinterpret_cast<DEVMODE*>(copy.data());
  current = &s;
  DialogTemplate t = layout(s);
  // Centred over the owner's client area, or the screen.
  RECT r0{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner) GetClientRect(owner, &r0);
  // In an area 80 wide a dialog of 60 starts at 10; in one narrower than the dialog it starts at 0
  // and not at a negative place.
  t.x = std::max(0, (r0.right - t.cx) / 2);
  t.y = std::max(0, (r0.bottom - t.cy) / 2);
  int r = DialogBoxIndirectParam(0, &t, owner, SETUPDLG, 0);
  current = nullptr;
  // Cancel and failure leave the caller's data untouched, since the dialog wrote only to the copy.
  if (r == IDOK) std::memcpy(original, copy.data(), copy.size());
  return r == IDOK ? IDOK : r == IDCANCEL ? IDCANCEL : -1;
}

}  // namespace

// For an unknown paper the result is false and the two outputs are left as they were.
bool paper_size(short paper, int* width, int* length) {
  for (const Paper& p : kPapers)
    if (p.id == paper) {
      *width = p.width;
      *length = p.length;
      return true;
    }
  return false;
}

// The caller decides with paper whether the paper list is shown; without it the paper size is not
// touched.
int file_setup(HWND owner, const char* title, const char* ext, DEVMODE* dm, bool paper) {
  Setup s;
  s.caption = title;
  s.hint = format("Empty: the document's name and %s, in this folder.", ext);
  s.dm = dm;
  s.file = true;
  s.paper = paper;
  return run(std::move(s), owner);
}

int cups_setup_dialog(HWND owner, const std::string& device, DEVMODE* dm) {
  Setup s;
  s.caption = device + " Setup";
  s.dm = dm;
  s.cups = true;
  // The media are asked for once, before the dialog opens, and both the list shown and the check
  // in take use this answer.
  s.media = cups_media(device);
  return run(std::move(s), owner);
}

}  // namespace platform::print
