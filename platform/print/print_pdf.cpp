// Pages as PDF: text laid out by pango in device pixels (720 to the inch), drawn by cairo in
// points. Hinting is off, so that what is measured is what is drawn.
#include "platform/print/print_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace platform::print {

namespace {

// Turns positioned text runs into pages of a PDF file and answers the size questions asked before
// drawing. A LOGFONT becomes a pango description through Desc, and drawing and measuring both go
// through that conversion and the same pango context, so they agree. The context lives as long as
// the device, while the cairo surface and drawing context exist only between open_pages and
// close_pages or drop_pages, so measuring works with no file open. The order is open_pages, then
// text_out and end_page for the pages, then close_pages, which gives the verdict on the file.
constexpr int kDefaultEm = 100;     // 10 points
constexpr int kInset = kPdfDpi / 4;  // the printable area starts a quarter inch in

// Rounds up, so a reported size is not less than pango's own: at 1024 units to the pixel, 1025
// units give 2 pixels.
int px(double pango_units) { return static_cast<int>(std::ceil(pango_units / PANGO_SCALE)); }

// Owns a pango description for the length of a scope. Copying is deleted because two owners would
// free the same pointer twice.
struct Desc {
  PangoFontDescription* d;
  explicit Desc(const LOGFONT& lf) : d(pango_font_description_new()) {
    pango_font_description_set_family(d, lf.lfFaceName[0] ? lf.lfFaceName : "Monospace");
    // An absolute size is in device units, so no font map resolution enters into it: an em of 100
    // is 100 pixels, 10 points on the page.
    pango_font_description_set_absolute_size(d, static_cast<double>(em(lf)) * PANGO_SCALE);
    pango_font_description_set_weight(d, lf.lfWeight >= 600 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  }
  ~Desc() { pango_font_description_free(d); }
  Desc(const Desc&) = delete;
  Desc& operator=(const Desc&) = delete;
  static int em(const LOGFONT& lf) { return lf.lfHeight ? std::abs(lf.lfHeight) : kDefaultEm; }
};

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The text as UTF-8 with its control characters as the pictures the screen shows for them.
std::string printable(std::string_view text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string out;
  for (const char* p = valid; *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    // The bytes of a multi-byte UTF-8 sequence are 0x80 or above, so they pass through here
    // untouched and going byte by byte splits no character.
    if (!is_control(c)) {
      out += *p;
      continue;
    }
    char buf[6];
    // A tab, 0x09, becomes U+2409 and 0x7F becomes U+2421, three bytes each. The call returns that
    // length and writes no terminator.
    out.append(buf, static_cast<size_t>(g_unichar_to_utf8(c == 0x7F ? 0x2421 : 0x2400 + c, buf)));
  }
  g_free(valid);
  return out;
}

// Byte offsets of the text are those of its layout.
bool plain(std::string_view text) {
  // When this holds, printable changes nothing. A tab fails it, since its one byte becomes three
  // in the layout and later offsets would shift.
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) &&
         std::none_of(text.begin(), text.end(), [](char c) { return is_control(static_cast<unsigned char>(c)); });
}

// A one-line layout of the text; bytes that are not UTF-8 show as U+FFFD.
PangoLayout* layout(PangoContext* ctx, std::string_view text, const Desc& desc) {
  // The caller owns the returned layout and must unref it or keep it.
  PangoLayout* l = pango_layout_new(ctx);
  pango_layout_set_font_description(l, desc.d);
  pango_layout_set_single_paragraph_mode(l, TRUE);
  pango_layout_set_text(l, printable(text).c_str(), -1);
  return l;
}

// What tells two logical fonts apart here.
std::string font_key(const LOGFONT& lf) {
  // Repeats the reductions Desc makes: heights -100, 100 and 0 give one em, weights 600 and 700
  // one bold. Whatever else Desc comes to use of the font must be added here too, or cached
  // metrics and the kept layout would be shared by fonts that differ.
  return std::string(lf.lfFaceName) + '\0' + std::to_string(Desc::em(lf)) + '\0' +
         std::to_string(lf.lfWeight >= 600) + std::to_string(lf.lfItalic != 0);
}

bool same_face(const std::string& a, const std::string& b) {
  return a.size() == b.size() && g_ascii_strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

PdfDevice::PdfDevice(int width_hmm, int length_hmm, bool landscape) {
  // An A4 width of 21000 gives 5952.8, rounded to 5953 pixels; less the inset on both sides, 5593
  // are printable.
  int w = static_cast<int>(std::lround(width_hmm * kPdfDpi / 2540.0));
  int h = static_cast<int>(std::lround(length_hmm * kPdfDpi / 2540.0));
  if (landscape) std::swap(w, h);
  geometry_ = {kPdfDpi, kPdfDpi, w - 2 * kInset, h - 2 * kInset, w, h, kInset, kInset};
  context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context_, opts);
  cairo_font_options_destroy(opts);
}

PdfDevice::~PdfDevice() {
  drop_pages();
  forget_measure();
  g_object_unref(context_);
}

void PdfDevice::forget_measure() {
  if (measured_) g_object_unref(measured_);
  measured_ = nullptr;
  measured_text_.clear();
}

bool PdfDevice::open_pages(const std::string& path, const std::string& title) {
  drop_pages();
  surface_ = cairo_pdf_surface_create(path.c_str(), geometry_.phys_width * 72.0 / kPdfDpi,
                                      geometry_.phys_height * 72.0 / kPdfDpi);
  // When the file cannot be made cairo returns a surface in an error state, not null, so the
  // status tells and drop_pages still has an object to release.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    drop_pages();
    return false;
  }
  if (!title.empty()) cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Varnel Editor");
  cr_ = cairo_create(surface_);
  // Scaling comes first so that the offset counts in device pixels: 180 of them make 18 points.
  // The other way round the inset would be 180 points.
  cairo_scale(cr_, 72.0 / kPdfDpi, 72.0 / kPdfDpi);
  cairo_translate(cr_, geometry_.offset_x, geometry_.offset_y);
  cairo_set_source_rgb(cr_, 0, 0, 0);
  return cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

int PdfDevice::end_page() {
  if (!cr_) return SP_ERROR;
  // Showing the page leaves the transformation and colour in place, which is why open_pages sets
  // them just once for the whole document.
  cairo_show_page(cr_);
  return cairo_status(cr_) == CAIRO_STATUS_SUCCESS ? 1 : SP_OUTOFDISK;
}

int PdfDevice::close_pages() {
  if (!surface_) return SP_ERROR;
  cairo_destroy(cr_);
  cr_ = nullptr;
  // Finishing writes out what is still pending, so a full disk may show up only now. The status
  // has to be read after this and before the surface is destroyed.
  cairo_surface_finish(surface_);
  cairo_status_t s = cairo_surface_status(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  if (s == CAIRO_STATUS_SUCCESS) return 1;
  return s == CAIRO_STATUS_WRITE_ERROR ? SP_OUTOFDISK : SP_ERROR;
}

// Releases the pages without asking how the file fared. The pointers are nulled, so a second call
// does nothing and text_out and end_page see that no page is open.
void PdfDevice::drop_pages() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
  cr_ = nullptr;
  surface_ = nullptr;
}

void PdfDevice::abort_doc() { drop_pages(); }

void PdfDevice::text_out(int x, int y, std::string_view text, const LOGFONT& font) {
  if (!cr_) return;
  Desc desc(font);
  TEXTMETRIC tm = metrics(font);
  PangoLayout* l = layout(context_, text, desc);
  // The first line's baseline at the font's ascent, whatever faces the fallback brought in.
  double baseline = pango_layout_get_baseline(l) / static_cast<double>(PANGO_SCALE);
  // If the font's ascent is 93 and a taller fallback face puts the layout's baseline at 110, the
  // layout starts 17 pixels above y and the baseline still falls at y + 93.
  cairo_move_to(cr_, x, y + tm.tmAscent - baseline);
  pango_cairo_show_layout(cr_, l);
  g_object_unref(l);
}

SIZE PdfDevice::extent(std::string_view text, const LOGFONT& font) {
  // The height comes from the font and not from the layout, so a fallback face does not change it
  // from one run to the next.
  int height = metrics(font).tmHeight;
  if (text.empty()) return {0, height};
  std::string key = font_key(font);
  bool valid = plain(text);
  // A beginning of the text measured last is read off its layout.
  if (valid && measured_ && key == measured_font_ && text.size() < measured_text_.size() &&
      std::string_view(measured_text_).substr(0, text.size()) == text) {
    PangoRectangle pos;
    // After "Hello world" was measured, "Hello" asks for the position of byte 5: the left edge of
    // the space is the width wanted, with no new layout.
    pango_layout_index_to_pos(measured_, static_cast<int>(text.size()), &pos);
    return {px(pos.x), height};
  }
  Desc desc(font);
  PangoLayout* l = layout(context_, text, desc);
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  // The kept layout goes even when the new text is not plain. Otherwise the cache takes over the
  // reference to the new one, which is why only the other branch unrefs it.
  forget_measure();
  if (valid) {
    measured_ = l;
    measured_text_ = std::string(text);
    measured_font_ = key;
  } else {
    g_object_unref(l);
  }
  return {px(logical.x + logical.width), height};
}

TEXTMETRIC PdfDevice::metrics(const LOGFONT& font) {
  std::string key = font_key(font);
  if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
  Desc desc(font);
  PangoFontMetrics* m = pango_context_get_metrics(context_, desc.d, pango_language_get_default());
  int em = Desc::em(font);
  TEXTMETRIC tm;
  tm.tmAscent = px(pango_font_metrics_get_ascent(m));
  tm.tmDescent = px(pango_font_metrics_get_descent(m));
  // Taking at least the em keeps the internal leading from going negative. Ascent 93 and descent
  // 24 with an em of 100 give height 117 and leading 17.
  tm.tmHeight = std::max(tm.tmAscent + tm.tmDescent, em);
  tm.tmInternalLeading = tm.tmHeight - em;
  tm.tmExternalLeading = std::max(0, px(pango_font_metrics_get_height(m)) - tm.tmHeight);
  tm.tmAveCharWidth = std::max(1, px(pango_font_metrics_get_approximate_char_width(m)));
  tm.tmMaxCharWidth = 2 * tm.tmAveCharWidth;
  tm.tmWeight = font.lfWeight ? font.lfWeight : FW_NORMAL;
  tm.tmItalic = font.lfItalic;
  tm.tmLastChar = 255;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = kPdfDpi;
  pango_font_metrics_unref(m);
  metrics_[key] = tm;
  return tm;
}

std::vector<FaceInfo> PdfDevice::fonts(const std::string& face) {
  std::vector<FaceInfo> out;
  auto info = [](const std::string& name) {
    FaceInfo f;
    std::strncpy(f.lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    f.lf.lfHeight = kDefaultEm;
    f.lf.lfWeight = FW_NORMAL;
    f.type = TRUETYPE_FONTTYPE | DEVICE_FONTTYPE;
    return f;
  };
  if (face.empty()) {
    // The names are what is asked for here: one measure serves them all.
    TEXTMETRIC tm = metrics(LOGFONT{});
    for (const std::string& name : pdf_faces()) {
      out.push_back(info(name));
      out.back().tm = tm;
    }
    return out;
  }
  for (const std::string& name : pdf_faces())
    if (same_face(name, face)) {
      out.push_back(info(name));
      // A face asked for by name gets its own measure; an unknown name leaves the list empty.
      out.back().tm = metrics(out.back().lf);
      break;
    }
  return out;
}

const std::vector<std::string>& pdf_faces() {
  // Built at the first call and kept while the program runs, so fonts installed later are not
  // listed. The generic names come first, then the fixed-pitch families, then the others, both
  // sorted without regard to ASCII case.
  static const std::vector<std::string> faces = [] {
    std::vector<std::string> all{"Monospace", "Sans", "Serif"};
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
    FcFontSet* fs = FcFontList(nullptr, pat, os);
    auto by_name = [](const std::string& a, const std::string& b) {
      return g_ascii_strcasecmp(a.c_str(), b.c_str()) < 0;
    };
    std::set<std::string, decltype(by_name)> mono(by_name), prop(by_name);
    for (int i = 0; fs && i < fs->nfont; ++i) {
      FcChar8* family = nullptr;
      if (FcPatternGetString(fs->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
      // Copied, because the family string belongs to the font set, which is destroyed before the
      // names are merged.
      std::string name = reinterpret_cast<const char*>(family);
      if (name.empty() || name.size() >= LF_FACESIZE) continue;  // a name the font record cannot hold
      // Preset because fontconfig leaves the variable alone when a face states no spacing; such a
      // face counts as proportional.
      int spacing = FC_PROPORTIONAL;
      FcPatternGetInteger(fs->fonts[i], FC_SPACING, 0, &spacing);
      (spacing >= FC_DUAL ? mono : prop).insert(name);
    }
    if (fs) FcFontSetDestroy(fs);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    // A family with both kinds of face is in both sets. The fixed-pitch set goes first, so the
    // name is listed once, among those.
    for (const auto* set : {&mono, &prop})
      for (const std::string& n : *set)
        if (std::none_of(all.begin(), all.end(), [&](const std::string& x) { return same_face(x, n); }))
          all.push_back(n);
    return all;
  }();
  return faces;
}

}  // namespace platform::print
