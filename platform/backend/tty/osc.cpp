/*
 * Builds the escape sequences for the title and the clipboard, each closed by ESC \. The payload
 * can't contain that ending: the title goes through printable_text, the clipboard text through
 * base64.
 */
#include "platform/backend/tty/osc.h"

#include "platform/backend/tty/glyph.h"

namespace platform::tty {

namespace {
constexpr size_t kTitleChars = 256;
// Terminals drop larger selections; better to offer nothing than a cut one.
constexpr size_t kClipboardBytes = 1 << 20;
}  // namespace

std::string title_sequence(std::string_view title) {
  return "\x1b]2;" + printable_text(title, kTitleChars) + "\x1b\\";
}

std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 because size() - 2 would wrap round for inputs under two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts matter: a plain char may be signed, and a byte from 0x80 up would then smear ones
    // over the higher bits.
    const uint32_t v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  // One or two bytes are left, padded to four digits: "M" gives "TQ==".
  if (i < bytes.size()) {
    uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string clipboard_sequence(std::string_view text) {
  // Measured before base64 adds a third. Empty text still gives a sequence, so an empty result
  // means only that the text was too large.
  if (text.size() > kClipboardBytes) return {};
  return "\x1b]52;c;" + base64(text) + "\x1b\\";
}

}  // namespace platform::tty
