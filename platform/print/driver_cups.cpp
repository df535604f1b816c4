// The CUPS driver: each destination of the print system is a device; a document is drawn as a
// PDF into a temporary file and handed to the print system at its end as one job.
#include <cups/cups.h>
#include <cups/pwg.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/print/print_pdf.h"

namespace platform::print {

namespace {

constexpr WORD kVersion = 0x0301;

// Nobody is asked for a password on the terminal the editor owns.
const char* no_password(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// Every path that talks to CUPS calls this first. The callback returns null, so a server that asks
// for authentication gets a failed request instead of a prompt; the static flag keeps the
// registration to one per process.
void quiet_cups() {
  static bool done = false;
  if (!done) cupsSetPasswordCB2(no_password, nullptr);
  done = true;
}

// The last list read and the time it was read. valid is separate from the list because an empty
// list is a proper answer and is kept like any other.
struct Cache {
  std::vector<CupsDest> dests;
  std::chrono::steady_clock::time_point when;
  bool valid = false;
};
Cache& cache() {
  static Cache c;
  return c;
}

// "queue/instance" into its two parts.
std::pair<std::string, std::string> split(const std::string& device) {
  // Only the first slash divides: "office/draft" gives "office" and "draft", and a name without
  // one gets an empty instance.
  size_t slash = device.find('/');
  if (slash == std::string::npos) return {device, ""};
  return {device.substr(0, slash), device.substr(slash + 1)};
}

// The destination of a device name, or null; a name cut to the device name field matches the
// one destination it begins.
cups_dest_t* named_dest(const std::string& device) {
  quiet_cups();
  std::string full = device;
  // A device name field holds 31 bytes and a terminator, so only a name of exactly 31 bytes can
  // have been cut.
  if (device.size() == CCHDEVICENAME - 1) {
    int matches = 0;
    for (const CupsDest& d : cups_destinations())
      if (d.name.rfind(device, 0) == 0) ++matches, full = d.name;
    // The loop leaves the last match in full, so anything but a single match restores the name as
    // given. A whole 31-byte name that also begins a longer one counts two and is still found
    // below under its own name.
    if (matches != 1) full = device;
  }
  auto [queue, instance] = split(full);
  bool known = false;
  // Checking against the cached list refuses an unknown name without a further request, and also
  // keeps out the names that cups_destinations drops.
  for (const CupsDest& d : cups_destinations()) known = known || d.name == full;
  if (!known) return nullptr;
  return cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), instance.empty() ? nullptr : instance.c_str());
}

// Owns what named_dest returned and frees it at the end of the scope. Copying is deleted because
// two owners would free it twice; d may be null, so callers test it before use.
struct Dest {
  cups_dest_t* d;
  explicit Dest(const std::string& device) : d(named_dest(device)) {}
  ~Dest() {
    if (d) cupsFreeDests(1, d);
  }
  Dest(const Dest&) = delete;
  Dest& operator=(const Dest&) = delete;
};

// The size of a media name in 1/100 mm; false for a name of no known size.
bool media_size(const std::string& media, int* w, int* h) {
  // The naming schemes are tried in turn: the PWG name, the older IPP name, then the PPD name.
  // "iso_a4_210x297mm" gives 21000 by 29700. The record found belongs to CUPS and is not freed
  // here.
  pwg_media_t* m = pwgMediaForPWG(media.c_str());
  if (!m) m = pwgMediaForLegacy(media.c_str());
  if (!m) m = pwgMediaForPPD(media.c_str());
  if (!m) return false;
  *w = m->width;
  *h = m->length;
  return true;
}

// The media the destination prints on when nobody says.
std::string default_media(cups_dest_t* d) {
  // An option saved with the destination wins over the printer's own default, and finding it
  // spares the query for the printer's capabilities. With neither, the result is empty.
  if (const char* m = cupsGetOption("media", d->num_options, d->options)) return m;
  std::string out;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, d)) {
    cups_size_t size;
    if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, d, info, CUPS_MEDIA_FLAGS_DEFAULT, &size)) out = size.media;
    cupsFreeDestInfo(info);
  }
  return out;
}

// Holds the device name rather than an open destination, so end_doc looks it up again when the job
// is made. file_ is non-empty exactly while there is a temporary file to remove.
class CupsJob : public PdfDevice {
 public:
  CupsJob(std::string device, int w, int h, const DEVMODE& dm, std::string media)
      : PdfDevice(w, h, dm.dmOrientation == DMORIENT_LANDSCAPE), device_(std::move(device)),
        media_(std::move(media)), copies_(dm.dmCopies) {}
  ~CupsJob() override { forget_file(); }

  int start_doc(const std::string& name) override {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/kel-print-XXXXXX.pdf";
    // mkstemps writes the chosen name over the X characters, so it needs a writable, terminated
    // copy. Its argument 4 is the length of ".pdf", which stays in place.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemps(buf.data(), 4);
    if (fd < 0) return SP_ERROR;
    ::close(fd);
    // Set before open_pages so that forget_file can remove the file if opening fails.
    file_ = buf.data();
    title_ = name.empty() ? "untitled" : name;
    if (!open_pages(file_, title_)) {
      forget_file();
      return SP_ERROR;
    }
    return 1;
  }

  int end_doc() override {
    int r = close_pages();
    // A zero or negative result from close_pages is passed on, and nothing is submitted.
    if (r > 0) {
      Dest dest(device_);
      // The destination may have gone since the document was begun.
      if (!dest.d) {
        r = SP_ERROR;
      } else {
        cups_option_t* opts = nullptr;
        int n = 0;
        // The saved options go in first, because cupsAddOption replaces an earlier value of the
        // same name. A saved copies of 3 with copies_ at 1 therefore sends 1, and a chosen media
        // overrides the saved one.
        for (int i = 0; i < dest.d->num_options; ++i)
          n = cupsAddOption(dest.d->options[i].name, dest.d->options[i].value, n, &opts);
        n = cupsAddIntegerOption("copies", std::max<int>(1, copies_), n, &opts);
        if (!media_.empty()) n = cupsAddOption("media", media_.c_str(), n, &opts);
        int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest.d->name, file_.c_str(), title_.c_str(), n, opts);
        cupsFreeOptions(n, opts);
        // CUPS reports a failed submission as job number 0.
        if (job == 0) r = SP_ERROR;
      }
    }
    // The file's contents have been sent by the time cupsPrintFile2 returns, so the file can go
    // whether or not that succeeded.
    forget_file();
    return r;
  }

  // The job is made only at the end: a document abandoned before leaves nothing to cancel.
  void abort_doc() override {
    PdfDevice::abort_doc();
    forget_file();
  }

 private:
  void forget_file() {
    if (!file_.empty()) ::unlink(file_.c_str());
    // Clearing the name makes a second call harmless, as when the destructor runs after end_doc.
    file_.clear();
  }

  std::string device_, media_, file_, title_;
  int copies_ = 1;
};

std::vector<std::pair<std::string, std::string>> cups_devices() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const CupsDest& d : cups_destinations()) out.emplace_back(d.name, "CUPS:");
  return out;
}

bool cups_defaults(const std::string& device, DEVMODE* dm) {
  Dest dest(device);
  if (!dest.d) return false;
  dm->dmFields = DM_ORIENTATION | DM_COPIES;
  const char* copies = cupsGetOption("copies", dest.d->num_options, dest.d->options);
  // atoi gives 0 for text that is no number, which the clamp raises to 1; a saved 5000 becomes
  // 999.
  dm->dmCopies = static_cast<short>(copies ? std::clamp(std::atoi(copies), 1, 999) : 1);
  return true;
}

std::unique_ptr<Device> cups_open(const std::string& device, const DEVMODE& dm) {
  Dest dest(device);
  if (!dest.d) return nullptr;
  std::string media = extra_of<CUPSDRIVEREXTRA>(const_cast<DEVMODE*>(&dm))->media;
  int w = 0, h = 0;
  // The page is sized from the chosen media, else the destination's default, else the locale's
  // paper. The job still receives media as chosen, so an empty choice adds no media option of its
  // own at end_doc.
  if (!media_size(media.empty() ? default_media(dest.d) : media, &w, &h)) paper_size(locale_paper(), &w, &h);
  return std::make_unique<CupsJob>(device, w, h, dm, media);
}

}  // namespace

std::vector<std::string> cups_media(const std::string& device) {
  std::vector<std::string> out;
  Dest dest(device);
  if (!dest.d) return out;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.d)) {
    int n = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest.d, info, CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < n; ++i) {
      cups_size_t size;
      if (cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest.d, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
        out.push_back(size.media);
    }
    cupsFreeDestInfo(info);
  }
  // A printer that reports no media still offers some common sizes, so the list is empty only when
  // the device is unknown.
  if (out.empty()) out = {"iso_a4_210x297mm", "iso_a5_148x210mm", "na_letter_8.5x11in", "na_legal_8.5x14in"};
  return out;
}

std::string cups_default_media(const std::string& device) {
  Dest dest(device);
  return dest.d ? default_media(dest.d) : std::string();
}

// Reads the print system at most about every two seconds unless forget_destinations intervenes, so
// the repeated calls in named_dest are cheap. The list is returned by value, and a later refresh
// does not disturb a caller's loop.
std::vector<CupsDest> cups_destinations() {
  Cache& c = cache();
  auto now = std::chrono::steady_clock::now();
  if (c.valid && now - c.when < std::chrono::seconds(2)) return c.dests;
  quiet_cups();
  c.dests.clear();
  cups_dest_t* dests = nullptr;
  int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < n; ++i) {
    std::string name = dests[i].name;
    if (dests[i].instance) name += std::string("/") + dests[i].instance;
    // A name that the printer entries cannot carry whole is left out.
    if (name.find_first_of(",=\t") != std::string::npos) continue;
    c.dests.push_back({name, dests[i].is_default != 0});
  }
  cupsFreeDests(n, dests);
  c.when = now;
  c.valid = true;
  return c.dests;
}

// Only the flag is dropped; the old list stays until the next read replaces it.
void forget_destinations() { cache().valid = false; }

void reset_print_system() {
  forget_destinations();
  cupsSetServer(nullptr);
}

// The extra size given here must match the record that cups_open reads behind the DEVMODE.
const Driver CUPS_DRIVER{"CUPS", kVersion, sizeof(CUPSDRIVEREXTRA), cups_devices, cups_defaults,
                         cups_setup_dialog, cups_open};

}  // namespace platform::print
