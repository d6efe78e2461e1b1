#include "core/echo.h"

#include <cstdio>

namespace zv {
namespace {

// The length of the well-formed UTF-8 character at the start of `text` that
// a terminal shows as text (not a control); 0 for anything else.
size_t PrintableCharacter(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  size_t length = 0;
  unsigned least = 0;  // the smallest code a sequence of this length may carry
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0xA0;  // U+0080 to U+009F are controls
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000;
  }
  if (length == 0 || text.size() < length) return 0;
  unsigned code = lead & (0x7Fu >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3Fu);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < least || code > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

std::string Echo(std::string_view text, size_t most) {
  std::string out;
  for (size_t characters = 0; !text.empty(); ++characters) {
    if (characters == most) return out + "...";
    if (const size_t length = PrintableCharacter(text)) {
      out += text.substr(0, length);
      text.remove_prefix(length);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text.front()));
      out += escaped;
      text.remove_prefix(1);
    }
  }
  return out;
}

}  // namespace zv
