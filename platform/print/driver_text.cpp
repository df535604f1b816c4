// The TEXT driver: pages of 80 by 66 character cells (110 by 51 across the sheet), each page's
// lines (blanks at their ends dropped, empty lines at the page's end too) followed by a form
// feed, written to a file.
#include <utf8proc.h>

#include <cstring>

#include "platform/print/print_impl.h"
#include "platform/wnd.h"

namespace platform::print {

namespace {

constexpr int kColumns = 80, kLines = 66, kWideColumns = 110, kWideLines = 51;
constexpr WORD kVersion = 0x0101;

// Text is drawn into the cells of page_, end_page turns them into characters appended to text_,
// and only end_doc writes text_ to the pending file. The whole document is thus held in memory
// until then.
class TextDevice : public Device {
 public:
  explicit TextDevice(const DEVMODE& dm) {
    const auto* extra = reinterpret_cast<const FILEDRIVEREXTRA*>(reinterpret_cast<const unsigned char*>(&dm) + dm.dmSize);
    output_ = extra->output;
    bool across = dm.dmOrientation == DMORIENT_LANDSCAPE;
    columns_ = across ? kWideColumns : kColumns;
    lines_ = across ? kWideLines : kLines;
    page_.resize(columns_, lines_);
  }

  // At 10 columns and 6 lines to the inch, 80 by 66 cells make 8 by 11 inches, and 110 by 51 make
  // 11 by 8.5. The printable area is the whole page, so its offset is zero.
  PageGeometry geometry() const override { return {10, 6, columns_, lines_, columns_, lines_, 0, 0}; }

  int start_doc(const std::string& name) override {
    std::string path = output_path(output_, name, ".txt");
    if (!may_replace(path)) return SP_USERABORT;
    file_ = std::make_unique<PendingFile>(path);
    if (!file_->ok()) {
      file_.reset();
      return SP_ERROR;
    }
    // An abandoned document leaves its text behind, so each start clears it.
    text_.clear();
    page_.resize(columns_, lines_);
    return 1;
  }

  int end_page() override {
    // A blank page contributes no lines, only its form feed.
    text_ += page_text();
    text_ += '\f';
    page_.resize(columns_, lines_);
    return 1;
  }

  int end_doc() override {
    if (!file_) return SP_ERROR;
    HFILE f = _lopen(file_->temp().c_str(), WRITE);
    bool ok = f != HFILE_ERROR && _lwrite(f, text_.data(), static_cast<UINT>(text_.size())) == text_.size();
    // The close comes before the test of ok so that it happens even after a short write, and a
    // failing close counts as a failure too. The commit follows only when all went well.
    if (f != HFILE_ERROR) ok = _lclose(f) == 0 && ok;
    ok = ok && file_->commit();
    file_.reset();
    return ok ? 1 : SP_OUTOFDISK;
  }

  void abort_doc() override { file_.reset(); }

  void text_out(int x, int y, std::string_view text, const LOGFONT&) override {
    // The rectangle limits the drawing to the page's cells.
    draw_text(page_, x, y, text, 0, 0xFFFFFF, 0, RECT{0, 0, columns_, lines_});
  }

  // Every font is one cell high here, whatever size was asked for.
  SIZE extent(std::string_view text, const LOGFONT&) override { return {text_width(text), 1}; }

  TEXTMETRIC metrics(const LOGFONT&) override {
    TEXTMETRIC tm;
    tm.tmPitchAndFamily = FIXED_PITCH | FF_MODERN;
    return tm;
  }

  std::vector<FaceInfo> fonts(const std::string& face) override {
    // An empty face asks for all fonts; any other name than "Text", case ignored, has none.
    if (!face.empty() && lstrcmpi(face.c_str(), "Text") != 0) return {};
    FaceInfo f;
    std::strcpy(f.lf.lfFaceName, "Text");
    f.lf.lfHeight = 1;
    f.lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    f.tm = metrics(f.lf);
    f.type = RASTER_FONTTYPE | DEVICE_FONTTYPE;
    return {f};
  }

 private:
  // Blank rows between printed ones are kept: text on the first and third lines only gives
  // "a\n\nb\n".
  std::string page_text() const {
    std::vector<std::string> rows;
    for (int y = 0; y < lines_; ++y) {
      std::string row;
      for (int x = 0; x < columns_; ++x) {
        const Cell& c = page_.at(x, y);
        // A cell of width 0 adds nothing, not even a blank.
        if (c.width == 0) continue;
        // A cell holds a character and up to two marks, with zero for an unused place. Each takes
        // at most four bytes in UTF-8, the size of buf.
        for (char32_t ch : {c.ch, c.marks[0], c.marks[1]}) {
          if (!ch) continue;
          utf8proc_uint8_t buf[4];
          auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(ch), buf);
          row.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
        }
      }
      // For "ab" and two blanks the last other character is at 1, so erasing starts at 2. In a row
      // of blanks the search gives npos, and adding 1 wraps to 0, which empties the row.
      row.erase(row.find_last_not_of(' ') + 1);
      rows.push_back(std::move(row));
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string out;
    for (const std::string& r : rows) out += r + "\n";
    return out;
  }

  std::string output_;
  int columns_ = kColumns, lines_ = kLines;
  std::unique_ptr<PendingFile> file_;
  std::string text_;
  Screen page_;
};

std::vector<std::pair<std::string, std::string>> text_devices() { return {{"Text", "FILE:"}}; }

// Orientation is the only setting this driver reads from the DEVMODE itself.
bool text_defaults(const std::string&, DEVMODE* dm) {
  dm->dmFields = DM_ORIENTATION;
  return true;
}

int text_setup(HWND owner, const std::string&, DEVMODE* dm) { return file_setup(owner, "Text Setup", ".txt", dm, false); }

std::unique_ptr<Device> text_open(const std::string&, const DEVMODE& dm) { return std::make_unique<TextDevice>(dm); }

}  // namespace

const Driver TEXT_DRIVER{"TEXT", kVersion, sizeof(FILEDRIVEREXTRA), text_devices, text_defaults, text_setup, text_open};

}  // namespace platform::print
