/*
 * Checks the icon file's header, cuts out the image its first entry points to, and turns it into
 * RGBA rows, top row first. A PNG goes through DecodePicture; anything else must be an
 * uncompressed 32-bit bitmap, which is converted here.
 */
#include "system/window_icon.h"

#include <cstring>
#include <stdexcept>

#include "core/little_endian.h"
#include "assets/picture.h"

namespace zv {
IconImage DecodeIcon(std::span<const unsigned char> ico) {
  // A 6-byte header and one 16-byte entry must be there before the entry's fields are read.
  if (ico.size() < 6 + 16 || ReadU16(ico, 0) != 0 || ReadU16(ico, 2) != 1 || ReadU16(ico, 4) < 1)
    throw std::runtime_error("the window icon is not an icon file");
  const uint32_t size = ReadU32(ico, 6 + 8), offset = ReadU32(ico, 6 + 12);
  // Subtracting from the file size avoids the sum offset + size, which could wrap in 32 bits and
  // pass.
  if (offset >= ico.size() || size > ico.size() - offset) throw std::runtime_error("the window icon is truncated");
  const std::span<const unsigned char> image = ico.subspan(offset, size);

  IconImage icon;
  static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G'};
  if (image.size() >= 4 && std::memcmp(image.data(), kPng, 4) == 0) {
    const Picture p = DecodePicture(image, "window icon");
    icon.width = p.width;
    icon.height = p.height;
    const size_t row = static_cast<size_t>(p.width) * 4;
    icon.rgba.resize(row * p.height);
    // The rows are copied in reverse: of three, the last becomes the first.
    for (int y = 0; y < p.height; ++y)
      std::memcpy(&icon.rgba[row * y], &p.rgba[row * (p.height - 1 - y)], row);
    return icon;
  }

  // BITMAPINFOHEADER, height counting the image and its mask, rows bottom up.
  if (image.size() < 40 || ReadU32(image, 0) < 40 || ReadU16(image, 14) != 32 || ReadU32(image, 16) != 0)
    throw std::runtime_error("the window icon is not a 32-bit icon");
  icon.width = static_cast<int>(ReadU32(image, 4));
  icon.height = static_cast<int>(ReadU32(image, 8) / 2);
  const size_t header = ReadU32(image, 0);
  const size_t row = static_cast<size_t>(icon.width) * 4;
  // Only the colour rows must fit; the mask behind them is not read, as alpha comes from the
  // fourth byte.
  if (icon.width <= 0 || icon.height <= 0 || image.size() < header + row * icon.height)
    throw std::runtime_error("the window icon is truncated");
  icon.rgba.resize(row * icon.height);
  for (int y = 0; y < icon.height; ++y) {
    const unsigned char* src = image.data() + header + row * (icon.height - 1 - y);
    uint8_t* dst = &icon.rgba[row * y];
    for (int x = 0; x < icon.width; ++x) {
      // Bitmap pixels are stored blue, green, red, alpha, so the first and third bytes change
      // places.
      dst[x * 4 + 0] = src[x * 4 + 2];
      dst[x * 4 + 1] = src[x * 4 + 1];
      dst[x * 4 + 2] = src[x * 4 + 0];
      dst[x * 4 + 3] = src[x * 4 + 3];
    }
  }
  return icon;
}

}  // namespace zv
