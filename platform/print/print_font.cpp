// Logical fonts: what a program asks for; each printer maps them to a face of its own.
#include <cstring>
#include <optional>

#include "platform/print/print_impl.h"

namespace platform::print {

namespace {

// Above the screen's objects, so that the two never meet.
constexpr HGDIOBJ kFirstFont = 0xA000, kLastFont = 0xEFFF;

// A font's handle is the base plus its index here, so deleting empties the slot and leaves the
// others in place.
std::vector<std::optional<LOGFONT>>& fonts() {
  static std::vector<std::optional<LOGFONT>> v;
  return v;
}

}  // namespace

bool is_print_font(HGDIOBJ h) { return h >= kFirstFont && h <= kLastFont; }

// The pointer leads into the table and is good only until CreateFontIndirect adds a font or this
// one is deleted.
const LOGFONT* logical_font(HFONT f) {
  if (!is_print_font(f)) return nullptr;
  auto& v = fonts();
  size_t i = f - kFirstFont;
  return i < v.size() && v[i] ? &*v[i] : nullptr;
}

HFONT default_font() {
  // Made on the first call and shared from then on; delete_print_font refuses it because each new
  // context and page selects it.
  static HFONT f = CreateFontIndirect(nullptr);
  return f;
}

BOOL delete_print_font(HGDIOBJ h) {
  if (!logical_font(h) || h == default_font() || font_in_use(h)) return FALSE;
  fonts()[h - kFirstFont].reset();
  return TRUE;
}

}  // namespace platform::print

using namespace platform::print;

HFONT CreateFontIndirect(const LOGFONT* lf) {
  LOGFONT f = lf ? *lf : LOGFONT{};
  // A caller may fill the whole face name, so the last byte is forced to NUL.
  f.lfFaceName[LF_FACESIZE - 1] = '\0';
  auto& v = fonts();
  for (size_t i = 0; i < v.size(); ++i)
    if (!v[i]) {
      v[i] = f;
      return static_cast<HFONT>(kFirstFont + i);
    }
  // The range up to 0xEFFF holds 20480 fonts; past that the answer is 0, and a handle never runs
  // into the printer contexts at 0xF000.
  if (kFirstFont + v.size() > kLastFont) return 0;
  v.push_back(f);
  return static_cast<HFONT>(kFirstFont + v.size() - 1);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeout, BYTE charset, BYTE out_precision,
                 BYTE clip_precision, BYTE quality, BYTE pitch_and_family, const char* face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeout;
  lf.lfCharSet = charset;
  lf.lfOutPrecision = out_precision;
  lf.lfClipPrecision = clip_precision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitch_and_family;
  // A longer face name is cut to fit, and CreateFontIndirect sets the final NUL.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}
