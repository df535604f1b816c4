// Printer device contexts: the document's life through the escapes, the abort procedure, text
// and fonts on the page, the device's capabilities.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/print/print_impl.h"
#include "platform/window.h"

namespace platform::print {

namespace {

// A context's handle is this base plus its slot in the table, so slot 3 is 0xF003, and 0xFFFF as
// the last handle leaves room for 4096 contexts.
constexpr HDC kFirstDC = 0xF000;

// STARTDOC needs None and a positive start moves to Open. A refusal or a failed page moves to
// Abandoned, which only ABORTDOC turns back into None.
enum class Doc { None, Open, Abandoned };

struct PrinterDC {
  const Driver* driver = nullptr;
  std::unique_ptr<Device> device;
  bool info_only = false;  // CreateIC: asks, never prints
  HFONT font = 0;
  ABORTPROC abort = nullptr;
  Doc doc = Doc::None;
  int copies = 1;
};

// Slots are emptied, not erased, because a handle encodes its index and erasing would shift the
// handles of later contexts.
std::vector<std::optional<PrinterDC>>& table() {
  static std::vector<std::optional<PrinterDC>> v;
  return v;
}

PrinterDC* pdc(HDC h) {
  if (h < kFirstDC) return nullptr;
  auto& v = table();
  size_t i = h - kFirstDC;
  return i < v.size() && v[i] ? &*v[i] : nullptr;
}

// Falls back to a static default LOGFONT, since a reference is returned and must outlive the call.
const LOGFONT& font_of(const PrinterDC& d) {
  const LOGFONT* f = logical_font(d.font);
  static const LOGFONT none{};
  return f ? *f : none;
}

HDC make(const char* driver, const char* device, const DEVMODE* data, bool info) {
  const Driver* drv = find_driver(driver ? driver : "");
  if (!drv || !device) return 0;
  std::vector<unsigned char> dm;
  // Turns the caller's partial or null data into a full block first, because open expects checked
  // and completed data. It fails when the driver knows no such device.
  if (!complete_data(*drv, device, data, dm)) return 0;
  PrinterDC d;
  d.driver = drv;
  d.device = drv->open(device, *devmode(dm));
  if (!d.device) return 0;
  d.info_only = info;
  d.font = default_font();
  d.copies = std::max<int>(1, devmode(dm)->dmCopies);
  auto& v = table();
  // A slot freed by DeleteDC is taken before the table grows, so an old handle value can later
  // name a new context.
  for (size_t i = 0; i < v.size(); ++i)
    if (!v[i]) {
      v[i] = std::move(d);
      return static_cast<HDC>(kFirstDC + i);
    }
  if (kFirstDC + v.size() > 0xFFFF) return 0;
  v.push_back(std::move(d));
  return static_cast<HDC>(kFirstDC + v.size() - 1);
}

// Asks the abort procedure whether to go on; a no abandons the document.
bool go_on(HDC h, PrinterDC& d) {
  if (d.doc != Doc::Open) return false;
  // Without a procedure the document simply goes on. On a zero answer the device is aborted here,
  // and the Abandoned state keeps ABORTDOC and DeleteDC from aborting it again.
  if (d.abort && !d.abort(h, 0)) {
    d.device->abort_doc();
    d.doc = Doc::Abandoned;
    return false;
  }
  return true;
}

}  // namespace

bool is_printer_dc(HDC dc) { return pdc(dc) != nullptr; }

BOOL printer_text_out(HDC h, int x, int y, std::string_view text) {
  PrinterDC* d = pdc(h);
  if (!d || d->info_only) return FALSE;
  // Only an abandoned document refuses text; the state None lets it through to the device.
  if (d->doc == Doc::Abandoned) return FALSE;
  d->device->text_out(x, y, text, font_of(*d));
  return TRUE;
}

DWORD printer_text_extent(HDC h, std::string_view text) {
  PrinterDC* d = pdc(h);
  if (!d) return 0;
  SIZE s = d->device->extent(text, font_of(*d));
  // Width goes in the low word and height in the high one. Clamping keeps an extent of 70000 at
  // 65535 instead of letting it wrap to 4464.
  return static_cast<DWORD>(MAKELONG(static_cast<unsigned>(std::clamp(s.cx, 0, 0xFFFF)),
                                     static_cast<unsigned>(std::clamp(s.cy, 0, 0xFFFF))));
}

BOOL printer_text_metrics(HDC h, TEXTMETRIC* tm) {
  PrinterDC* d = pdc(h);
  if (!d || !tm) return FALSE;
  *tm = d->device->metrics(font_of(*d));
  return TRUE;
}

// Hands back the previous font so that the caller can restore it. A font must be selected out of
// every printer context before delete_print_font accepts it.
HGDIOBJ printer_select(HDC h, HGDIOBJ obj) {
  PrinterDC* d = pdc(h);
  if (!d || !logical_font(obj)) return 0;
  HGDIOBJ old = d->font;
  d->font = obj;
  return old;
}

bool font_in_use(HFONT f) {
  for (auto& d : table())
    if (d && d->font == f) return true;
  return false;
}

}  // namespace platform::print

using namespace platform::print;

HDC CreateDC(const char* driver, const char* device, const char*, const DEVMODE* data) {
  return make(driver, device, data, false);
}

HDC CreateIC(const char* driver, const char* device, const char*, const DEVMODE* data) {
  return make(driver, device, data, true);
}

BOOL DeleteDC(HDC h) {
  PrinterDC* d = pdc(h);
  if (!d) return FALSE;
  // An open document is aborted before the reset destroys the device; one in any other state has
  // nothing left to abort.
  if (d->doc == Doc::Open) d->device->abort_doc();
  table()[h - kFirstDC].reset();
  return TRUE;
}

int SetAbortProc(HDC h, ABORTPROC proc) {
  PrinterDC* d = pdc(h);
  if (!d) return SP_ERROR;
  d->abort = proc;
  return 1;
}

int Escape(HDC h, int escape, int count, const void* in, void* out) {
  PrinterDC* d = pdc(h);
  if (!d) return SP_ERROR;
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (!in) return 0;
      int e = *static_cast<const int*>(in);
      // This list mirrors the cases of the switch, so a new escape has to be added in both places.
      return e == NEWFRAME || e == ABORTDOC || e == QUERYESCSUPPORT || e == SETABORTPROC ||
             e == STARTDOC || e == ENDDOC || e == GETPHYSPAGESIZE || e == GETPRINTINGOFFSET ||
             e == SETCOPYCOUNT;
    }
    case SETABORTPROC:
      // The procedure itself travels in the input pointer; null removes it, and go_on then asks
      // nobody.
      return SetAbortProc(h, reinterpret_cast<ABORTPROC>(const_cast<void*>(in)));
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
      if (!out) return SP_ERROR;
      PageGeometry g = d->device->geometry();
      auto* p = static_cast<POINT*>(out);
      *p = escape == GETPHYSPAGESIZE ? POINT{g.phys_width, g.phys_height} : POINT{g.offset_x, g.offset_y};
      return 1;
    }
    case SETCOPYCOUNT:
      // A null input only reads the count back, and a request below 1, such as -2, is stored as 1.
      if (in) d->copies = std::max(1, *static_cast<const int*>(in));
      if (out) *static_cast<int*>(out) = d->copies;
      return 1;
    case STARTDOC: {
      if (d->info_only || d->doc != Doc::None) return SP_ERROR;
      std::string name;
      if (in) {
        const char* s = static_cast<const char*>(in);
        // A positive count bounds the name, which still ends at an earlier NUL: "Report" with
        // count 5 gives "Repor". With zero or less the input must be NUL-terminated.
        name = count > 0 ? std::string(s, strnlen(s, static_cast<size_t>(count))) : std::string(s);
      }
      int r = d->device->start_doc(name);
      // Only a positive result opens the document; after a failure the state stays None and
      // STARTDOC may be tried again.
      if (r > 0) d->doc = Doc::Open;
      return r;
    }
    case NEWFRAME: {
      // Abandoned is tested first, so that a program learns its job was aborted instead of getting
      // the plain error for a missing document.
      if (d->doc == Doc::Abandoned) return SP_APPABORT;
      if (d->doc != Doc::Open) return SP_ERROR;
      if (!go_on(h, *d)) return SP_APPABORT;
      int r = d->device->end_page();
      // A program must therefore select its own font again after each NEWFRAME, even one that
      // failed.
      d->font = default_font();  // a new page starts with the device's font
      if (r < 0) {
        d->device->abort_doc();
        d->doc = Doc::Abandoned;
      }
      return r;
    }
    case ENDDOC: {
      if (d->doc == Doc::Abandoned) return SP_APPABORT;
      if (d->doc != Doc::Open) return SP_ERROR;
      if (!go_on(h, *d)) return SP_APPABORT;
      int r = d->device->end_doc();
      // The document is over whatever end_doc returned, so a new STARTDOC is possible even after a
      // failure.
      d->doc = Doc::None;
      return r;
    }
    case ABORTDOC:
      // An abandoned document was already aborted on the device, so only its state is cleared. The
      // answer is 1 even with no document at all.
      if (d->doc == Doc::Open) d->device->abort_doc();
      d->doc = Doc::None;
      return 1;
    default:
      return 0;  // not supported
  }
}

int GetDeviceCaps(HDC h, int index) {
  PrinterDC* d = pdc(h);
  // Whatever is not a live printer handle is answered as the screen, including 0 and a deleted
  // context.
  if (!d) {
    // A screen: cells, about as large as a character of a line printer.
    switch (index) {
      case TECHNOLOGY: return DT_RASDISPLAY;
      case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
      case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
      case LOGPIXELSX: return 10;
      case LOGPIXELSY: return 6;
      case BITSPIXEL: case PLANES: return 1;
      default: return 0;
    }
  }
  PageGeometry g = d->device->geometry();
  // An inch is 25.4 mm, kept in integers as 254 over ten times the dpi: 2400 pixels at 300 dpi
  // give 609600 / 3000 = 203 mm. A dpi of zero yields 0 instead of a division by zero.
  auto mm = [](int px, int dpi) { return dpi ? static_cast<int>(static_cast<long>(px) * 254 / (dpi * 10)) : 0; };
  switch (index) {
    case DRIVERVERSION: return d->driver->version;
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZSIZE: return mm(g.width, g.dpi_x);
    case VERTSIZE: return mm(g.height, g.dpi_y);
    case HORZRES: return g.width;
    case VERTRES: return g.height;
    case BITSPIXEL: case PLANES: return 1;
    case NUMFONTS: return static_cast<int>(d->device->fonts("").size());
    // The two are crossed because a pixel gets narrower as dpi_x grows: at 600 by 300 dpi its
    // width relates to its height as 300 to 600.
    case ASPECTX: return g.dpi_y;
    case ASPECTY: return g.dpi_x;
    case ASPECTXY: return static_cast<int>(std::hypot(g.dpi_x, g.dpi_y));
    case LOGPIXELSX: return g.dpi_x;
    case LOGPIXELSY: return g.dpi_y;
    case PHYSICALWIDTH: return g.phys_width;
    case PHYSICALHEIGHT: return g.phys_height;
    case PHYSICALOFFSETX: return g.offset_x;
    case PHYSICALOFFSETY: return g.offset_y;
    default: return 0;
  }
}

int EnumFonts(HDC h, const char* face, FONTENUMPROC proc, LPARAM data) {
  PrinterDC* d = pdc(h);
  if (!d || !proc) return 0;
  // The result is the callback's last answer, or 1 when there was nothing to enumerate. The
  // entries live only as long as the loop, so the callback must copy what it wants to keep.
  int last = 1;
  for (const FaceInfo& f : d->device->fonts(face ? face : "")) {
    last = proc(&f.lf, &f.tm, f.type, data);
    if (!last) break;
  }
  return last;
}
