// The PDF driver: the pages into a PDF file, the file named in its setup or after the document.
#include <cstring>

#include "platform/print/print_pdf.h"

namespace platform::print {

namespace {

constexpr WORD kVersion = 0x0201;

class PdfFile : public PdfDevice {
 public:
  // The output name is read dmSize bytes past the start of dm, so dm must be the head of a block
  // with a FILEDRIVEREXTRA behind it; a plain copy of the DEVMODE would not do.
  PdfFile(const DEVMODE& dm, int w, int h)
      : PdfDevice(w, h, dm.dmOrientation == DMORIENT_LANDSCAPE),
        output_(reinterpret_cast<const FILEDRIVEREXTRA*>(reinterpret_cast<const unsigned char*>(&dm) + dm.dmSize)->output) {}

  int start_doc(const std::string& name) override {
    std::string path = output_path(output_, name, ".pdf");
    // Asked before the pending file is created, so a refusal ends here with nothing begun.
    if (!may_replace(path)) return SP_USERABORT;
    file_ = std::make_unique<PendingFile>(path);
    if (!file_->ok() || !open_pages(file_->temp(), name.empty() ? "untitled" : name)) {
      file_.reset();
      return SP_ERROR;
    }
    return 1;
  }

  int end_doc() override {
    if (!file_) return SP_ERROR;
    int r = close_pages();
    // The file is put in place only after the pages closed successfully. On any other result the
    // reset drops the pending file uncommitted.
    if (r > 0 && !file_->commit()) r = SP_ERROR;
    file_.reset();
    return r;
  }

  void abort_doc() override {
    // The drawing is abandoned first, while the temporary file it goes to is still held.
    PdfDevice::abort_doc();
    file_.reset();
  }

 private:
  std::string output_;
  std::unique_ptr<PendingFile> file_;
};

std::vector<std::pair<std::string, std::string>> pdf_devices() { return {{"PDF", "FILE:"}}; }

bool pdf_defaults(const std::string&, DEVMODE* dm) {
  dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE;
  dm->dmPaperSize = locale_paper();
  return true;
}

int pdf_setup(HWND owner, const std::string&, DEVMODE* dm) { return file_setup(owner, "PDF Setup", ".pdf", dm, true); }

std::unique_ptr<Device> pdf_open(const std::string&, const DEVMODE& dm) {
  int w = 0, h = 0;
  // A paper code that paper_size does not know falls back to A4, so the page has a size.
  if (!paper_size(dm.dmPaperSize, &w, &h)) paper_size(DMPAPER_A4, &w, &h);
  return std::make_unique<PdfFile>(dm, w, h);
}

}  // namespace

const Driver PDF_DRIVER{"PDF", kVersion, sizeof(FILEDRIVEREXTRA), pdf_devices, pdf_defaults, pdf_setup, pdf_open};

}  // namespace platform::print
