// Pages as PDF: cairo draws them, pango lays out the text with fontconfig's faces. The PDF
// driver writes the file; the CUPS driver hands it to the print system.
#pragma once
#include <map>

#include "platform/print/print_impl.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace platform::print {

constexpr int kPdfDpi = 720;

class PdfDevice : public Device {
 public:
  // The sheet in 1/100 mm, portrait; landscape turns it.
  PdfDevice(int width_hmm, int length_hmm, bool landscape);
  ~PdfDevice() override;

  PageGeometry geometry() const override { return geometry_; }
  int end_page() override;
  void abort_doc() override;
  void text_out(int x, int y, std::string_view text, const LOGFONT& font) override;
  SIZE extent(std::string_view text, const LOGFONT& font) override;
  TEXTMETRIC metrics(const LOGFONT& font) override;
  std::vector<FaceInfo> fonts(const std::string& face) override;

 protected:
  // Starts the pages into a file; false when it cannot be made.
  bool open_pages(const std::string& path, const std::string& title);
  // Finishes the file: SP_ERROR, SP_OUTOFDISK or 1.
  int close_pages();
  void drop_pages();

 private:
  void forget_measure();

  PageGeometry geometry_;
  PangoContext* context_ = nullptr;  // measures in device pixels
  // The text measured last: the shorter runs a caller fits into a line are its beginnings.
  PangoLayout* measured_ = nullptr;
  std::string measured_text_, measured_font_;
  std::map<std::string, TEXTMETRIC> metrics_;  // by font
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// The faces fontconfig offers, as the PDF and CUPS drivers list them.
const std::vector<std::string>& pdf_faces();

}  // namespace platform::print
