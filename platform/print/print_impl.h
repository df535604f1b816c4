// The printer side's internals: the drivers' interface, the open devices, the logical fonts.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/consts.h"
#include "platform/print/print.h"

namespace platform::print {

// The page of a device, in its pixels.
struct PageGeometry {
  int dpi_x = 0, dpi_y = 0;
  int width = 0, height = 0;            // the printable area
  int phys_width = 0, phys_height = 0;  // the whole sheet
  int offset_x = 0, offset_y = 0;       // where the printable area starts on the sheet
};

// One font of a device's enumeration.
struct FaceInfo {
  LOGFONT lf;
  TEXTMETRIC tm;
  int type = 0;
};

// An open printer: what a device context draws on. Results of the document calls are positive
// or an SP_ error.
class Device {
 public:
  virtual ~Device() = default;
  virtual PageGeometry geometry() const = 0;
  virtual int start_doc(const std::string& name) = 0;
  virtual int end_page() = 0;
  virtual int end_doc() = 0;
  virtual void abort_doc() = 0;
  virtual void text_out(int x, int y, std::string_view text, const LOGFONT& font) = 0;
  virtual SIZE extent(std::string_view text, const LOGFONT& font) = 0;
  virtual TEXTMETRIC metrics(const LOGFONT& font) = 0;
  // face empty: one entry per face; else the sizes of that face.
  virtual std::vector<FaceInfo> fonts(const std::string& face) = 0;
};

struct Driver {
  const char* name;  // "PDF", "CUPS", "TEXT"
  WORD version;
  WORD extra;  // bytes behind the DEVMODE
  // The devices this driver offers, for [devices] (the port is the second of each pair).
  std::vector<std::pair<std::string, std::string>> (*devices)();
  // The device's defaults into data (dmSize + extra bytes); false when there is no such device.
  bool (*defaults)(const std::string& device, DEVMODE* data);
  // Shows the setup dialog on data; IDOK (data changed), IDCANCEL, or negative on failure.
  int (*setup)(HWND owner, const std::string& device, DEVMODE* data);
  // Opens the device with data (checked and completed by the caller).
  std::unique_ptr<Device> (*open)(const std::string& device, const DEVMODE& data);
};

// The driver of a name ("pdf", "PDF.DRV"), or null.
const Driver* find_driver(std::string_view name);
const std::vector<const Driver*>& drivers();
extern const Driver TEXT_DRIVER, PDF_DRIVER, CUPS_DRIVER;

// The driver's data for a device: its defaults, with the fields of in laid over them (in's own
// extra only when in came from this driver). False when there is no such device.
bool complete_data(const Driver& d, const std::string& device, const DEVMODE* in,
                   std::vector<unsigned char>& out);
inline DEVMODE* devmode(std::vector<unsigned char>& v) { return reinterpret_cast<DEVMODE*>(v.data()); }
inline const DEVMODE* devmode(const std::vector<unsigned char>& v) {
  return reinterpret_cast<const DEVMODE*>(v.data());
}
template <typename T>
T* extra_of(DEVMODE* dm) {
  return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(dm) + dm->dmSize);
}

// Printer contexts live in a handle range of their own beside the screen's.
bool is_printer_dc(HDC dc);
BOOL printer_text_out(HDC dc, int x, int y, std::string_view text);
DWORD printer_text_extent(HDC dc, std::string_view text);
BOOL printer_text_metrics(HDC dc, TEXTMETRIC* tm);
HGDIOBJ printer_select(HDC dc, HGDIOBJ obj);  // 0 when obj is no font of ours

// Logical fonts, in a handle range of their own.
bool is_print_font(HGDIOBJ h);
const LOGFONT* logical_font(HFONT f);
BOOL delete_print_font(HGDIOBJ h);
HFONT default_font();
bool font_in_use(HFONT f);  // selected into a printer context  // the device default, selected into every new page

// The output file of a file driver's document: out when set, else the document's last name
// with ext appended ("untitled" + ext without a name), in the current directory.
std::string output_path(const std::string& out, const std::string& doc, const char* ext);
// Asks the user before an existing file is replaced; true to go on.
bool may_replace(const std::string& path);

// Writes the output beside its final place and puts it there at the end, or removes it.
class PendingFile {
 public:
  explicit PendingFile(std::string path);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  const std::string& temp() const { return temp_; }
  bool ok() const { return !temp_.empty(); }
  bool commit();  // renames over the final name
  void discard();

 private:
  std::string path_, temp_;
};

// The system's part of the settings: the entries of the printers the drivers offer.
std::string system_profile(const std::string& section, const std::string& key);
std::vector<std::string> system_keys(const std::string& section);

// The paper of the user's locale (LC_PAPER): DMPAPER_A4 unless it names Letter or Legal.
short locale_paper();
// The sheet of a paper size in 1/100 mm, portrait.
bool paper_size(short paper, int* width, int* length);

// The setup dialog of the file drivers: the output file, and the paper when asked.
int file_setup(HWND owner, const char* title, const char* ext, DEVMODE* dm, bool paper);

// The print system's destinations (empty where none runs) and its default one.
struct CupsDest {
  std::string name;  // "queue" or "queue/instance"
  bool is_default = false;
};
std::vector<CupsDest> cups_destinations();
void forget_destinations();  // asks the print system again next time
// The media a destination offers (a few usual ones when it does not say), its default media.
std::vector<std::string> cups_media(const std::string& device);
std::string cups_default_media(const std::string& device);
int cups_setup_dialog(HWND owner, const std::string& device, DEVMODE* dm);

}  // namespace platform::print
