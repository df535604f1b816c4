// Printing: printer device contexts, the print escapes and the abort procedure, printer fonts,
// the printer entries of the system's settings, and the printer drivers with their setup.
//
// The drivers are built into the program; a driver name read from a settings file only selects
// one of them (case ignored, ".DRV" optional), it never loads code:
//   "PDF"  pages drawn with cairo and laid out with pango, fonts from fontconfig (with fallback
//          for characters a face lacks), written to a PDF file;
//   "CUPS" the same PDF handed to the print system as a job; each destination is a device;
//   "TEXT" pages of character cells, each ended by a form feed, written to a file.
//
// Units: a printer device context counts in device pixels with (0, 0) the top-left corner of
// the printable area. PDF and CUPS pages have 720 pixels per inch and a printable area inset by
// a quarter inch on every side; a TEXT page is 80 columns by 66 lines (110 by 51 in landscape),
// 10 columns and 6 lines to the inch, one pixel being one cell.
#pragma once
#include <string>
#include <vector>

#include "platform/consts.h"

// ---------------------------------------------------------------------------------------------
// The system's settings file: an INI file "win.ini" in the editor's home (home_directory()),
// sections "[name]" and "key=value" lines; section and key names compare without regard to
// case. Over what the file says the system supplies, where the file is silent:
//   [windows] device=   the print system's default destination ("NAME,CUPS,CUPS:"),
//                       else the PDF printer ("PDF,PDF,FILE:")
//   [windows] NullPort= "None"
//   [devices]           "PDF=PDF,FILE:", "Text=TEXT,FILE:", and "NAME=CUPS,CUPS:" for each
//                       destination of the print system (none where no print system runs)
//   [intl] iMeasure=    0 where the locale's measurement (LC_MEASUREMENT) is metric, else 1
// Entries of the file come first and win over the system's of the same key.

// The value of a key, cut to n - 1 bytes and terminated; def (null: empty) when there is none.
// With key null: every key name of the section, each terminated, the list ended by a second
// terminator; when they do not all fit, the names that fit whole and the length n - 2. Gives the
// length copied without the last terminator.
int GetProfileString(const char* section, const char* key, const char* def, char* out, int n);
// The value read as a decimal number (leading digits, an optional minus); def when there is
// none or it holds no digits.
UINT GetProfileInt(const char* section, const char* key, int def);
// Sets a key in the file (value null removes it; key null removes the section). FALSE when the
// file cannot be written; the file is replaced whole, never left half written.
BOOL WriteProfileString(const char* section, const char* key, const char* value);

// Sent by whoever changes the settings file to the windows that read it (lParam: the section).
constexpr UINT WM_WININICHANGE = 0x001A, WM_DEVMODECHANGE = 0x001B;

namespace platform::print {
// The same without length limits.
std::string profile_string(const std::string& section, const std::string& key,
                           const std::string& def = "");
std::vector<std::string> profile_keys(const std::string& section);
// Where the settings file is: home_directory() + "win.ini" unless set here (tests).
std::string profile_path();
void set_profile_path(const std::string& path);
// Forgets the print system's destinations and server, so that the next look reads CUPS_SERVER
// again (tests that start a print system of their own).
void reset_print_system();
}  // namespace platform::print

// ---------------------------------------------------------------------------------------------
// Driver data: a DEVMODE, followed by dmDriverExtra bytes that belong to the driver. The
// device name is its first field. Whoever keeps driver data keeps dmSize + dmDriverExtra bytes.
constexpr int CCHDEVICENAME = 32;
struct DEVMODE {
  char dmDeviceName[CCHDEVICENAME] = {};
  WORD dmSpecVersion = 0x300;
  WORD dmDriverVersion = 0;  // the driver's; 0 in data that came from another driver
  WORD dmSize = sizeof(DEVMODE);
  WORD dmDriverExtra = 0;  // bytes of the driver's own behind this record
  DWORD dmFields = 0;      // which of the fields below are set (DM_…)
  short dmOrientation = 1, dmPaperSize = 0, dmPaperLength = 0, dmPaperWidth = 0, dmScale = 100,
        dmCopies = 1, dmDefaultSource = 0, dmPrintQuality = 0, dmColor = 1, dmDuplex = 1;
};
constexpr DWORD DM_ORIENTATION = 0x0001, DM_PAPERSIZE = 0x0002, DM_PAPERLENGTH = 0x0004,
                DM_PAPERWIDTH = 0x0008, DM_SCALE = 0x0010, DM_COPIES = 0x0100,
                DM_DEFAULTSOURCE = 0x0200, DM_PRINTQUALITY = 0x0400, DM_COLOR = 0x0800,
                DM_DUPLEX = 0x1000;
constexpr short DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1, DMPAPER_LEGAL = 5, DMPAPER_A4 = 9, DMPAPER_A5 = 11;

// What the drivers keep behind the DEVMODE. The PDF and TEXT drivers: the output file (empty:
// the last name of the document's file with ".pdf" (".txt" for TEXT) appended, in the current
// directory: "doc.txt.pdf"; "untitled.pdf" for a document without a name). The CUPS driver: the media, as the print system
// names it (empty: the destination's default).
constexpr int CCHOUTPUTFILE = 4096;
struct FILEDRIVEREXTRA {
  char output[CCHOUTPUTFILE] = {};
};
constexpr int CCHMEDIA = 128;
struct CUPSDRIVEREXTRA {
  char media[CCHMEDIA] = {};
};

// ExtDeviceMode's modes. 0 asks for the size of the driver's data (DEVMODE and extra).
constexpr WORD DM_UPDATE = 1,  // accepted and ignored: settings are kept by the caller
    DM_COPY = 2,               // write the data to out
    DM_PROMPT = 4,             // show the driver's setup dialog, owned by the window given
    DM_MODIFY = 8;             // start from in: its orientation, paper and copies, and its
                               // driver's part only when it came from this driver for this
                               // device (the device is always the one named)
constexpr WORD DM_IN_BUFFER = DM_MODIFY, DM_OUT_BUFFER = DM_COPY, DM_IN_PROMPT = DM_PROMPT;

// The driver's setup entry. Gives the size asked for (mode 0), IDOK, IDCANCEL (the dialog was
// cancelled), or a negative value when it failed (no such device, no out for DM_COPY). A setup
// cancelled or failed writes nothing to out. DM_PROMPT without an owner shows the dialog on
// the screen alone.
using LPFNDEVMODE = int (*)(HWND owner, HMODULE driver, DEVMODE* out, const char* device,
                            const char* port, const DEVMODE* in, const char* profile, WORD mode);
// The older entry: shows the setup dialog for the environment of the port (GetEnvironment),
// keeping what is chosen there. IDOK or IDCANCEL, negative on failure.
using LPFNOLDDEVMODE = int (*)(HWND owner, HMODULE driver, const char* device, const char* port);

// Drivers by name: LoadLibrary gives a module handle (32 or more) for a built-in driver, else 2
// (not found). Entries by ordinal: 90 ExtDeviceMode, 13 DeviceMode; null for any other.
using FARPROC = void (*)();
constexpr WORD ORD_EXTDEVICEMODE = 90, ORD_DEVICEMODE = 13;
HMODULE LoadLibrary(const char* name);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, uintptr_t ordinal);
// The driver data the system keeps for a port (DeviceMode writes it there): copies up to n
// bytes and gives the size held (out null: just the size; 0 when none). SetEnvironment keeps n
// bytes of data (n 0 removes them) and gives n, or 0 on failure.
int GetEnvironment(const char* port, void* out, int n);
int SetEnvironment(const char* port, const void* data, int n);

// ---------------------------------------------------------------------------------------------
// Printer device contexts. CreateDC gives 0 for an unknown driver or device (a CUPS
// destination that is not there). data: the driver's data, taken as DM_MODIFY takes it, or
// null for the device's defaults. DeleteDC of a document still open
// abandons it (ABORTDOC).
HDC CreateDC(const char* driver, const char* device, const char* port, const DEVMODE* data);
HDC CreateIC(const char* driver, const char* device, const char* port, const DEVMODE* data);
BOOL DeleteDC(HDC dc);

// Print escapes. Escape(dc, STARTDOC, strlen(name), name, 0) begins a document named by the
// edited file's name (full or not; it titles the job and gives the default output file). For
// the PDF and TEXT drivers an existing output file is replaced only after the user agrees (a
// question owned by the focus window); a No fails the STARTDOC with SP_USERABORT, and output
// goes to a new file beside it until ENDDOC puts it in place.
// NEWFRAME ends the page and starts the next; the context loses its selected font (it is back
// to the device's default). ENDDOC ends the document: the file is written, the job submitted.
// ABORTDOC (or a cancel through the abort procedure) abandons it: no file is left, and no job
// (a CUPS job is made only at ENDDOC, from the whole document).
// SETABORTPROC: in points to the ABORTPROC itself (or use SetAbortProc). The driver calls it at
// each NEWFRAME and at ENDDOC with code 0; when it gives FALSE the document is abandoned and
// that escape and every later one give SP_APPABORT.
// Results: positive on success, or one of the SP_ errors.
constexpr int NEWFRAME = 1, ABORTDOC = 2, NEXTBAND = 3, SETCOLORTABLE = 4, GETCOLORTABLE = 5,
              FLUSHOUTPUT = 6, DRAFTMODE = 7, QUERYESCSUPPORT = 8, SETABORTPROC = 9,
              STARTDOC = 10, ENDDOC = 11, GETPHYSPAGESIZE = 12, GETPRINTINGOFFSET = 13,
              GETSCALINGFACTOR = 14, SETCOPYCOUNT = 17;
constexpr int SP_ERROR = -1, SP_APPABORT = -2, SP_USERABORT = -3, SP_OUTOFDISK = -4,
              SP_OUTOFMEMORY = -5;
using ABORTPROC = BOOL (*)(HDC dc, int code);
// QUERYESCSUPPORT: in points to an int escape number; gives 1 when it is supported.
// GETPHYSPAGESIZE, GETPRINTINGOFFSET: out points to a POINT (pixels).
// SETCOPYCOUNT: in points to an int, out (may be null) gets the count that will be made.
int Escape(HDC dc, int escape, int count, const void* in, void* out);
int SetAbortProc(HDC dc, ABORTPROC proc);

// GetDeviceCaps of a printer: sizes of the printable area in millimetres and pixels, pixels
// per inch, the whole page and where the printable area starts on it.
constexpr int DRIVERVERSION = 0, TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8,
              VERTRES = 10, BITSPIXEL = 12, PLANES = 14, NUMFONTS = 22, RASTERCAPS = 38,
              ASPECTX = 40, ASPECTY = 42, ASPECTXY = 44, LOGPIXELSX = 88, LOGPIXELSY = 90,
              PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112,
              PHYSICALOFFSETY = 113;
constexpr int DT_PLOTTER = 0, DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_CHARSTREAM = 4;
// A screen context answers too: one pixel is one cell, HORZRES × VERTRES the screen, 10 by 6
// of them to the inch.
int GetDeviceCaps(HDC dc, int index);

// On a printer context TextOut, GetTextExtent and GetTextMetrics (platform/window.h) work in
// device pixels with the selected font: TextOut puts the top of the character cell at y (no
// wrapping, no clipping beyond the page); GetTextExtent gives LOWORD the width, HIWORD the
// height of the text, each 0xFFFF when it is larger; TEXTMETRIC's tmHeight = tmAscent + tmDescent, tmInternalLeading =
// tmHeight − the character height, tmExternalLeading the extra space between lines.

// ---------------------------------------------------------------------------------------------
// Fonts. A logical font is independent of any context; a printer context maps it to the
// nearest face it has (fontconfig's match for PDF and CUPS, with fallback for characters the
// face lacks; the one cell font for TEXT). SelectObject gives the font selected before.
constexpr int LF_FACESIZE = 32;
struct LOGFONT {
  // The character height (em) in device pixels, of either sign: GET_LFHEIGHT's points × pixels
  // per inch / 72 prints at exactly that point size. 0: the device's default size (10 points;
  // the cell for TEXT).
  int lfHeight = 0;
  int lfWidth = 0, lfEscapement = 0, lfOrientation = 0;
  int lfWeight = 0;  // 0 or 400 normal, 700 bold
  BYTE lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0, lfOutPrecision = 0,
       lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};  // empty: the device's default face (monospace)
};
constexpr int FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, DEFAULT_PITCH = 0, FIXED_PITCH = 1,
               VARIABLE_PITCH = 2, FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20,
               FF_MODERN = 0x30;
HFONT CreateFontIndirect(const LOGFONT* lf);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                 BYTE italic, BYTE underline, BYTE strikeout, BYTE charset, BYTE out_precision,
                 BYTE clip_precision, BYTE quality, BYTE pitch_and_family, const char* face);
// SelectObject and DeleteObject (platform/window.h) take these fonts. A font selected into a
// context is not deleted (FALSE).

// Font enumeration: face null calls proc once per face the device has (in its order: the
// generic "Monospace", "Sans", "Serif", then fontconfig's monospace faces and its proportional
// ones, each sorted, for PDF and CUPS; "Text" for TEXT); a face calls it for each size of that
// face (one entry, at 10 points, for a scalable face). The metrics are in the context's pixels.
// proc gives 0 to stop; EnumFonts gives the last value proc gave (1 when it was not called).
constexpr int RASTER_FONTTYPE = 0x0001, DEVICE_FONTTYPE = 0x0002, TRUETYPE_FONTTYPE = 0x0004;
// PDF and CUPS faces come as TRUETYPE_FONTTYPE | DEVICE_FONTTYPE (scalable: any size prints);
// the TEXT face as RASTER_FONTTYPE | DEVICE_FONTTYPE of its one size, 12 points.
using FONTENUMPROC = int (*)(const LOGFONT* lf, const TEXTMETRIC* tm, int font_type, LPARAM data);
int EnumFonts(HDC dc, const char* face, FONTENUMPROC proc, LPARAM data);
