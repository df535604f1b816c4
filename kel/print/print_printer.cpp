// The printer record: kept in a global memory block, made from the system's default printer or
// from a driver's answer, and turned into printer device contexts.
#include <cstring>
#include <memory>
#include <strings.h>

#include "kel/print/print.h"

namespace {

// Keeps a printer's port, driver, device and driver settings in one movable memory block and turns
// that block into a device context. STORE_PRINTER and LOAD_PRINTER are the two ends of the block's
// layout and must change together. SETUPDEFPRINTER makes a record from the system's default entry,
// while SETUPNEWPRINTER loads a driver, lets it produce settings and replaces the caller's block.
// CREATEPRINTERDC passes stored settings back to the driver. The caller owns each block and
// context it is given.
constexpr char SIGNATURE[4] = {'K', 'P', 'R', '1'};

// The block: the signature, the kind, the four lengths, then port, driver, device and data.
struct RECORDHEAD {
  char signature[4];
  // Tells how data was obtained: 1 is a DEVMODE from the driver's ExtDeviceMode, 2 is the port's
  // environment left by the older DeviceMode.
  uint32_t kind;
  uint32_t nport, ndriver, ndevice, ndata;
};

// The driver's name without its extension.
std::string BASENAME(const std::string& driver) {
  size_t dot = driver.find('.');
  return dot == std::string::npos ? driver : driver.substr(0, dot);
}

bool SAME(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// Driver data as the driver reads it: a DEVMODE at the start of storage aligned for one.
struct DRIVERDATA {
  // The division rounds down, so the extra elements cover the remainder and leave room to spare.
  // The allocation does not throw; callers must test get() for null.
  explicit DRIVERDATA(size_t n) : size(n), bytes(new (std::nothrow) DEVMODE[n / sizeof(DEVMODE) + 2]) {}
  DEVMODE* get() { return bytes.get(); }
  unsigned char* raw() { return reinterpret_cast<unsigned char*>(bytes.get()); }
  size_t size;
  std::unique_ptr<DEVMODE[]> bytes;
};

}  // namespace

HGLOBAL STORE_PRINTER(const PRINTERRECORD& r) {
  RECORDHEAD head;
  std::memcpy(head.signature, SIGNATURE, sizeof SIGNATURE);
  head.kind = r.kind;
  head.nport = static_cast<uint32_t>(r.port.size());
  head.ndriver = static_cast<uint32_t>(r.driver.size());
  head.ndevice = static_cast<uint32_t>(r.device.size());
  head.ndata = static_cast<uint32_t>(r.data.size());
  // Summed in 64 bits so that large lengths cannot wrap round before the check against the block
  // size limit.
  uint64_t total = sizeof head + uint64_t{head.nport} + head.ndriver + head.ndevice + head.ndata;
  if (total > UINT32_MAX) return 0;
  HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(total));
  if (!block) return 0;
  auto* p = static_cast<unsigned char*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    return 0;
  }
  std::memcpy(p, &head, sizeof head);
  p += sizeof head;
  // The strings are stored without terminators, in the order LOAD_PRINTER reads them; only the
  // lengths in the head separate them.
  for (const std::string* s : {&r.port, &r.driver, &r.device}) {
    std::memcpy(p, s->data(), s->size());
    p += s->size();
  }
  if (!r.data.empty()) std::memcpy(p, r.data.data(), r.data.size());
  GlobalUnlock(block);
  return block;
}

int LOAD_PRINTER(HGLOBAL block, PRINTERRECORD& r) {
  if (!block) return 0;
  DWORD size = GlobalSize(block);
  if (size < sizeof(RECORDHEAD)) return 0;
  auto* p = static_cast<const unsigned char*>(GlobalLock(block));
  if (!p) return 0;
  RECORDHEAD head;
  std::memcpy(&head, p, sizeof head);
  uint64_t total = sizeof head + uint64_t{head.nport} + head.ndriver + head.ndevice + head.ndata;
  // GlobalSize may report more than was asked for, so a larger block is accepted and only a
  // shorter one refused. The record r is not touched until this check has passed.
  if (std::memcmp(head.signature, SIGNATURE, sizeof SIGNATURE) != 0 || total > size) {
    GlobalUnlock(block);
    return 0;
  }
  p += sizeof head;
  r.kind = static_cast<uint16_t>(head.kind);
  r.port.assign(reinterpret_cast<const char*>(p), head.nport);
  p += head.nport;
  r.driver.assign(reinterpret_cast<const char*>(p), head.ndriver);
  p += head.ndriver;
  r.device.assign(reinterpret_cast<const char*>(p), head.ndevice);
  p += head.ndevice;
  r.data.assign(p, p + head.ndata);
  GlobalUnlock(block);
  return 1;
}

void PARSEPRINTINFO(const std::string& text, int extension, std::string& driver, std::string& device,
                    std::string& port) {
  // Takes both "device,driver,port" and "device=driver,port". With extension set,
  // "Laser=LASER,LPT1:" gives device "Laser", driver "LASER.DRV" and port "LPT1:". Text without a
  // separator is all device. The outputs must not be the same string as text, which is still read
  // after device is assigned.
  size_t a = text.find_first_of("=,");
  device = text.substr(0, a);
  driver.clear();
  port.clear();
  if (a == std::string::npos) return;
  size_t b = text.find(',', a + 1);
  driver = text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
  if (b != std::string::npos) port = text.substr(b + 1);
  if (extension && driver.find('.') == std::string::npos) driver += ".DRV";
}

HGLOBAL SETUPDEFPRINTER() {
  std::string entry = platform::print::profile_string("windows", "device");
  if (entry.empty()) return 0;
  PRINTERRECORD r;
  // The record carries no driver data, so CREATEPRINTERDC passes null and the driver uses its
  // defaults.
  PARSEPRINTINFO(entry, 0, r.driver, r.device, r.port);
  return STORE_PRINTER(r);
}

HDC CREATEPRINTERDC(HGLOBAL block) {
  PRINTERRECORD r;
  if (!LOAD_PRINTER(block, r)) return 0;
  const DEVMODE* data = nullptr;
  DRIVERDATA copy(r.data.size());
  // Data too short for a DEVMODE, or a failed copy, leaves the pointer null instead of stopping
  // the print.
  if ((r.kind == 1 || r.kind == 2) && r.data.size() >= sizeof(DEVMODE) && copy.get()) {
    std::memcpy(copy.raw(), r.data.data(), r.data.size());
    data = copy.get();
  }
  return CreateDC(BASENAME(r.driver).c_str(), r.device.c_str(), r.port.c_str(), data);
}

int SETUPNEWPRINTER(HGLOBAL* record, HWND owner, const std::string& entry) {
  // Returns 0 for success or Cancel, 1 when the driver does not load, 2 when it has neither entry
  // point, 3 for lack of memory and 4 when its setup fails. ASK_DRIVER uses the code as an index
  // into its messages, so the two must stay in step.
  PRINTERRECORD fresh;
  PARSEPRINTINFO(entry, 1, fresh.driver, fresh.device, fresh.port);
  HMODULE driver = LoadLibrary(fresh.driver.c_str());
  // LoadLibrary reports failure as a value below 32, not only as zero.
  if (driver < 32) return 1;
  auto ext = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(driver, ORD_EXTDEVICEMODE));
  auto old = reinterpret_cast<LPFNOLDDEVMODE>(GetProcAddress(driver, ORD_DEVICEMODE));
  if (!ext && !old) {
    FreeLibrary(driver);
    return 2;
  }
  PRINTERRECORD previous;
  const bool had = LOAD_PRINTER(*record, previous);
  const char* device = fresh.device.c_str();
  const char* port = fresh.port.c_str();
  int answer = IDOK;
  if (ext) {
    // With mode 0 the driver only returns the size its full DEVMODE needs, private data included.
    int size = ext(owner, driver, nullptr, device, port, nullptr, nullptr, 0);
    if (size < static_cast<int>(sizeof(DEVMODE))) {
      FreeLibrary(driver);
      return 4;
    }
    DRIVERDATA out(static_cast<size_t>(size));
    if (!out.get()) {
      FreeLibrary(driver);
      return 3;
    }
    fresh.kind = 1;
    if (had && previous.kind == 1 && previous.data.size() >= sizeof(DEVMODE)) {
      DRIVERDATA in(previous.data.size());
      if (!in.get()) {
        FreeLibrary(driver);
        return 3;
      }
      std::memcpy(in.raw(), previous.data.data(), previous.data.size());
      DEVMODE* dm = in.get();
      // The old settings are carried over under the new device's name. Clearing first and copying
      // one byte less than the field keeps the name terminated.
      std::memset(dm->dmDeviceName, 0, sizeof dm->dmDeviceName);
      std::strncpy(dm->dmDeviceName, device, sizeof dm->dmDeviceName - 1);
      if (!SAME(BASENAME(previous.driver), BASENAME(fresh.driver))) {
        // Another driver's private data stays away from this one.
        dm->dmDriverVersion = 0;
        dm->dmDriverExtra = 0;
      }
      answer = ext(owner, driver, out.get(), device, port, dm, nullptr,
                   owner ? DM_COPY | DM_MODIFY | DM_PROMPT : DM_COPY | DM_MODIFY);
    } else {
      answer = ext(owner, driver, out.get(), device, port, nullptr, nullptr,
                   owner ? DM_COPY | DM_PROMPT : DM_COPY);
    }
    if (answer == IDOK) fresh.data.assign(out.raw(), out.raw() + size);
  } else {
    // The older interface takes no settings as arguments: they go into the port's environment
    // before the driver's dialog and are read back from it afterwards.
    if (had && previous.kind == 2 && !previous.data.empty())
      SetEnvironment(port, previous.data.data(), static_cast<int>(previous.data.size()));
    // Without an owner no dialog is shown, answer stays IDOK and the environment is stored as it
    // stands.
    if (owner) answer = old(owner, driver, device, port);
    fresh.kind = 2;
    int n = GetEnvironment(port, nullptr, 0);
    if (answer == IDOK && n > 0) {
      fresh.data.resize(static_cast<size_t>(n));
      n = GetEnvironment(port, fresh.data.data(), n);
      fresh.data.resize(static_cast<size_t>(n > 0 ? n : 0));
    }
  }
  FreeLibrary(driver);
  if (answer == IDCANCEL) return 0;  // the record stays as it was
  if (answer != IDOK) return 4;
  HGLOBAL made = STORE_PRINTER(fresh);
  if (!made) return 3;
  // The old block is freed only once the new one exists, so a failure leaves the caller's record
  // usable. Other copies of the old handle are invalid from here on.
  if (*record) GlobalFree(*record);
  *record = made;
  return 0;
}
