// The PDF driver (being written).
#include "platform/print/print_impl.h"

namespace platform::print {
namespace {
std::vector<std::pair<std::string, std::string>> pdf_devices() { return {{"PDF", "FILE:"}}; }
bool pdf_defaults(const std::string&, DEVMODE* dm) {
  dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE;
  dm->dmPaperSize = locale_paper();
  return true;
}
int pdf_setup(HWND owner, const std::string&, DEVMODE* dm) { return file_setup(owner, "PDF Setup", dm, true); }
std::unique_ptr<Device> pdf_open(const std::string&, const DEVMODE&) { return nullptr; }
}  // namespace
const Driver PDF_DRIVER{"PDF", 0x0201, sizeof(FILEDRIVEREXTRA), pdf_devices, pdf_defaults, pdf_setup, pdf_open};
}  // namespace platform::print
