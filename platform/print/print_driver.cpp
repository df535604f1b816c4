// The built-in drivers by name, their setup entries, the driver data they share, and the
// printer entries the system supplies to the settings.
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/dialog/msgbox.h"
#include "platform/kernel/kernel.h"
#include "platform/print/print_impl.h"
#include "platform/window.h"

namespace platform::print {

namespace {

// A module handle is this base plus the driver's index in drivers(), well above the 2 that
// LoadLibrary returns for an unknown name.
constexpr HMODULE kFirstModule = 0x40;

bool same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower is undefined for negative values, which a plain char above
           // 0x7F can have.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

const Driver* driver_of(HMODULE m) {
  const auto& all = drivers();
  if (m < kFirstModule || m >= kFirstModule + all.size()) return nullptr;
  return all[m - kFirstModule];
}

int ext_device_mode(HWND owner, HMODULE m, DEVMODE* out, const char* device, const char*,
                    const DEVMODE* in, const char*, WORD mode) {
  const Driver* d = driver_of(m);
  if (!d) return -1;
  // Mode 0 asks for the size of the whole block, which the caller needs to allocate a buffer
  // before using DM_COPY.
  if (mode == 0) return static_cast<int>(sizeof(DEVMODE) + d->extra);
  if (!device) return -1;
  std::vector<unsigned char> data;
  // Without DM_MODIFY the caller's data is ignored and the block starts from the device's
  // defaults.
  if (!complete_data(*d, device, (mode & DM_MODIFY) ? in : nullptr, data)) return -1;
  int r = IDOK;
  if (mode & DM_PROMPT) {
    r = d->setup(owner, device, devmode(data));
    // Negative results pass through as failures and anything else becomes IDCANCEL. Returning here
    // leaves out untouched, even with DM_COPY set.
    if (r != IDOK) return r < 0 ? r : IDCANCEL;
  }
  if (mode & DM_COPY) {
    if (!out) return -1;
    // Writes the DEVMODE and the driver's extra bytes together, so out must have the size reported
    // for mode 0.
    std::memcpy(out, data.data(), data.size());
  }
  return r;
}

// Driver data kept per port for the life of the process, shared by device_mode, GetEnvironment and
// SetEnvironment.
std::map<std::string, std::vector<unsigned char>>& environments() {
  static std::map<std::string, std::vector<unsigned char>> e;
  return e;
}

int device_mode(HWND owner, HMODULE m, const char* device, const char* port) {
  const Driver* d = driver_of(m);
  if (!d || !device || !port) return -1;
  auto& env = environments();
  auto it = env.find(port);
  const DEVMODE* kept = nullptr;
  // SetEnvironment accepts any length, so an entry too short to hold a DEVMODE is passed over and
  // the defaults apply.
  if (it != env.end() && it->second.size() >= sizeof(DEVMODE)) kept = devmode(it->second);
  std::vector<unsigned char> data;
  if (!complete_data(*d, device, kept, data)) return -1;
  int r = d->setup(owner, device, devmode(data));
  // The dialog worked on a separate block, so a cancel or failure leaves the port's earlier data
  // as it was.
  if (r == IDOK) env[port] = data;
  return r;
}

// The locale the environment names for a category; empty for none, C and POSIX.
std::string locale_name(const char* var) {
  // The first variable that is set and not empty decides. LC_ALL=C thus ends the search with an
  // empty name even when LANG names a real locale.
  for (const char* n : {"LC_ALL", var, "LANG"}) {
    const char* v = std::getenv(n);
    if (!v || !*v) continue;
    std::string s = v;
    if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return {};
    return s;
  }
  return {};
}

// The territory of a locale name: "US" of "en_US.UTF-8".
std::string territory(const std::string& name) {
  size_t u = name.find('_');
  if (u == std::string::npos) return {};
  // In "en_US.UTF-8" the underscore is at 2 and the dot at 5, giving 5 - 2 - 1 = 2 characters.
  // With neither dot nor at sign the length is huge and substr stops at the end of the name.
  return name.substr(u + 1, name.find_first_of(".@", u) - u - 1);
}

bool one_of(const std::string& t, std::initializer_list<const char*> list) {
  return std::any_of(list.begin(), list.end(), [&](const char* x) { return t == x; });
}

// A number of the locale's data (glibc answers these with the number in place of a text), or
// -1 when the locale is not installed.
long locale_number(int mask, const std::string& name, nl_item item) {
  locale_t l = ::newlocale(mask, name.c_str(), nullptr);
  if (!l) return -1;
  // The pointer may lead into the locale's own data, so the number has to be taken before
  // freelocale.
  const char* v = ::nl_langinfo_l(item, l);
  // A word's value is the pointer's low 32 bits; the rest is not part of it.
  long n = item == _NL_MEASUREMENT_MEASUREMENT ? static_cast<unsigned char>(*v)
                                               : static_cast<long>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(v)));
  ::freelocale(l);
  return n;
}

}  // namespace

// The order carries meaning: module handles are built from the index, and system_profile gives a
// device name offered twice to the earlier driver.
const std::vector<const Driver*>& drivers() {
  static const std::vector<const Driver*> all{&PDF_DRIVER, &CUPS_DRIVER, &TEXT_DRIVER};
  return all;
}

const Driver* find_driver(std::string_view name) {
  // "PDF.DRV" becomes "PDF", while a bare ".drv" is too short to be stripped and stays as it is.
  if (name.size() > 4 && same(name.substr(name.size() - 4), ".drv")) name.remove_suffix(4);
  for (const Driver* d : drivers())
    if (same(name, d->name)) return d;
  return nullptr;
}

bool complete_data(const Driver& d, const std::string& device, const DEVMODE* in,
                   std::vector<unsigned char>& out) {
  out.assign(sizeof(DEVMODE) + d.extra, 0);
  DEVMODE* dm = devmode(out);
  *dm = DEVMODE{};
  // Stops one short of the field so that the terminator survives. A longer device name is cut, and
  // the comparison further down uses this cut form.
  std::strncpy(dm->dmDeviceName, device.c_str(), CCHDEVICENAME - 1);
  dm->dmDriverVersion = d.version;
  dm->dmDriverExtra = d.extra;
  // The defaults come first because they also settle dmFields, which decides below whether the
  // caller's paper and copies are taken at all.
  if (!d.defaults(device, dm)) return false;
  if (!in) return true;
  if (in->dmFields & DM_ORIENTATION)
    if (in->dmOrientation == DMORIENT_PORTRAIT || in->dmOrientation == DMORIENT_LANDSCAPE)
      dm->dmOrientation = in->dmOrientation;
  // Both sides must flag the field, and a paper other than these four leaves the default standing.
  if ((in->dmFields & DM_PAPERSIZE) && (dm->dmFields & DM_PAPERSIZE))
    if (in->dmPaperSize == DMPAPER_LETTER || in->dmPaperSize == DMPAPER_LEGAL ||
        in->dmPaperSize == DMPAPER_A4 || in->dmPaperSize == DMPAPER_A5)
      dm->dmPaperSize = in->dmPaperSize;
  // Out-of-range counts are pulled in instead of refused: 0 becomes 1 and 5000 becomes 999.
  if ((in->dmFields & DM_COPIES) && (dm->dmFields & DM_COPIES))
    dm->dmCopies = std::clamp<short>(in->dmCopies, 1, 999);
  // The driver's own part only from its own data for the same device.
  char name[CCHDEVICENAME];
  // The caller's name may fill its field without a terminator, so a terminated copy is compared.
  std::memcpy(name, in->dmDeviceName, CCHDEVICENAME);
  name[CCHDEVICENAME - 1] = '\0';
  // Version, extra size, structure size and device name must all agree, since the extra bytes have
  // a layout only the driver knows. On a mismatch the driver's defaults remain there.
  if (in->dmDriverVersion == d.version && in->dmDriverExtra == d.extra && in->dmSize == sizeof(DEVMODE) &&
      std::strncmp(name, dm->dmDeviceName, CCHDEVICENAME) == 0) {
    std::memcpy(out.data() + sizeof(DEVMODE), reinterpret_cast<const unsigned char*>(in) + sizeof(DEVMODE), d.extra);
    if (d.extra) out.back() = '\0';  // the extras are texts; one is always ended
  }
  return true;
}

std::string output_path(const std::string& out, const std::string& doc, const char* ext) {
  if (!out.empty()) return full_path(out);
  // Keeps only what follows the last slash, then adds the extension to the whole name:
  // "/home/a/report.txt" with ".pdf" gives "report.txt.pdf". A name ending in a slash leaves
  // nothing and becomes "untitled".
  std::string base = doc.substr(doc.find_last_of('/') == std::string::npos ? 0 : doc.find_last_of('/') + 1);
  if (base.empty()) base = "untitled";
  return full_path(base + ext);
}

bool may_replace(const std::string& path) {
  struct stat st{};
  // When stat fails, usually because nothing is there yet, the answer is yes without a question.
  if (::stat(path.c_str(), &st) != 0) return true;
  std::string q = format("%s already exists.\nDo you want to replace it?", path.c_str());
  return MessageBox(GetFocus(), q.c_str(), "Print", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

PendingFile::PendingFile(std::string path) : path_(std::move(path)) {
  size_t slash = path_.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : path_.substr(0, slash);
  std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  // The temporary file sits in the target's own directory because rename cannot cross file
  // systems. "out/a.pdf" is written as "out/.a.pdf." and six characters chosen by mkstemp.
  std::string tmpl = dir + "/." + name + ".XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  int fd = ::mkstemp(buf.data());
  // temp_ stays empty, which is how ok() reports the failure and why commit and discard then do
  // nothing.
  if (fd < 0) return;
  // The mask can only be read by setting it, so it is put back at once. mkstemp creates files
  // private to the owner; with a mask of 022 the finished file gets the usual 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  temp_ = buf.data();
}

PendingFile::~PendingFile() { discard(); }

bool PendingFile::commit() {
  if (temp_.empty()) return false;
  // On failure temp_ keeps its name, so the destructor still removes the temporary file. After
  // success it is cleared and there is nothing left to discard.
  bool ok = ::rename(temp_.c_str(), path_.c_str()) == 0;
  if (ok) temp_.clear();
  return ok;
}

void PendingFile::discard() {
  if (temp_.empty()) return;
  ::unlink(temp_.c_str());
  temp_.clear();
}

std::string system_profile(const std::string& section, const std::string& key) {
  if (same(section, "windows")) {
    if (same(key, "device")) {
      // A default destination called "office" yields "office,CUPS,CUPS:"; without one the PDF
      // driver is the default printer.
      for (const CupsDest& d : cups_destinations())
        if (d.is_default) return d.name + ",CUPS,CUPS:";
      return "PDF,PDF,FILE:";
    }
    if (same(key, "NullPort")) return "None";
    return {};
  }
  if (same(section, "devices")) {
    for (const Driver* d : drivers())
      for (auto& [dev, port] : d->devices())
        if (same(dev, key)) return std::string(d->name) + "," + port;
    return {};
  }
  if (same(section, "intl") && same(key, "iMeasure")) {
    std::string name = locale_name("LC_MEASUREMENT");
    if (name.empty()) return {};
    long m = locale_number(LC_MEASUREMENT_MASK, name, _NL_MEASUREMENT_MEASUREMENT);
    if (m < 0) {  // not installed: its territory tells
      std::string t = territory(name);
      // With no territory either there is no answer, and system_keys then leaves iMeasure out.
      if (t.empty()) return {};
      return one_of(t, {"US", "LR", "MM"}) ? "1" : "0";
    }
    return m == 1 ? "0" : "1";  // 1 names the metric system, 2 the US one
  }
  return {};
}

std::vector<std::string> system_keys(const std::string& section) {
  std::vector<std::string> keys;
  if (same(section, "windows")) return {"device", "NullPort"};
  if (same(section, "devices"))
    for (const Driver* d : drivers())
      for (auto& dp : d->devices()) keys.push_back(dp.first);
  if (same(section, "intl") && !system_profile("intl", "iMeasure").empty()) keys.push_back("iMeasure");
  return keys;
}

// The paper of the user's locale (LC_PAPER): A4 unless it says Letter or Legal.
short locale_paper() {
  std::string name = locale_name("LC_PAPER");
  if (name.empty()) return DMPAPER_A4;
  long w = locale_number(LC_PAPER_MASK, name, _NL_PAPER_WIDTH);
  long h = locale_number(LC_PAPER_MASK, name, _NL_PAPER_HEIGHT);
  if (w < 0)  // not installed: the territories that print on Letter
    return one_of(territory(name), {"US", "CA", "MX", "PH", "PR", "CL", "CO", "VE"}) ? DMPAPER_LETTER : DMPAPER_A4;
  // The locale gives its sheet in whole millimetres, so 8.5 by 11 inches appears as 216 by 279.
  // Any other size, A5 for example, falls through to A4.
  if (w == 216 && h == 279) return DMPAPER_LETTER;
  if (w == 216 && h == 356) return DMPAPER_LEGAL;
  return DMPAPER_A4;
}

}  // namespace platform::print

using namespace platform::print;

HMODULE LoadLibrary(const char* name) {
  const Driver* d = find_driver(name ? name : "");
  if (!d) return 2;
  const auto& all = drivers();
  // "cups.drv" finds the second driver and gives 0x41. Loading it again returns the same handle,
  // as nothing is counted.
  return static_cast<HMODULE>(kFirstModule + (std::find(all.begin(), all.end(), d) - all.begin()));
}

// Only checks the handle; the drivers are built in, so it stays valid afterwards.
BOOL FreeLibrary(HMODULE m) { return driver_of(m) ? TRUE : FALSE; }

FARPROC GetProcAddress(HMODULE m, uintptr_t ordinal) {
  if (!driver_of(m)) return nullptr;
  // The caller must cast the result back to the exact signature of the function before calling it.
  if (ordinal == ORD_EXTDEVICEMODE) return reinterpret_cast<FARPROC>(&ext_device_mode);
  if (ordinal == ORD_DEVICEMODE) return reinterpret_cast<FARPROC>(&device_mode);
  return nullptr;
}

int GetEnvironment(const char* port, void* out, int n) {
  if (!port) return 0;
  auto& env = environments();
  auto it = env.find(port);
  if (it == env.end()) return 0;
  if (out && n > 0) std::memcpy(out, it->second.data(), std::min<size_t>(it->second.size(), static_cast<size_t>(n)));
  // Reports the full stored size even when n cut the copy short or out was null, so a first call
  // with null tells how much room is needed.
  return static_cast<int>(it->second.size());
}

int SetEnvironment(const char* port, const void* data, int n) {
  if (!port || n < 0) return 0;
  // No data means removal of the port's entry; otherwise the bytes are copied and the caller keeps
  // its own buffer.
  if (n == 0 || !data) {
    environments().erase(port);
    return 0;
  }
  auto* p = static_cast<const unsigned char*>(data);
  environments()[port].assign(p, p + n);
  return n;
}
