/*
 * Painting works on unclamped doubles, so overlapping lights may sum past 1 and are cut only when
 * an encoder converts a channel to a byte. The BMP and icon encoders assemble their headers by
 * hand and store rows bottom-up; the JPEG and PNG encoders pack the pixels top-down and hand them
 * to stb, which returns its output through a callback. Pixel access does no bounds check, so
 * callers stay inside the picture, while the glow and line painters clip themselves.
 */
#include "image.h"

#include "bytes.h"

#include <algorithm>
#include <cmath>

// The one place of the generator that compiles the JPEG writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace zv::gen {

// t is not limited here: values outside 0..1 extrapolate beyond the two colours.
Color Mix(const Color& a, const Color& b, double t) {
  return a * (1.0 - t) + b * t;
}

// Starts black and fully opaque. alpha_ takes its length from rgb_, so rgb_ has to stay declared
// before it in the class.
Image::Image(int width, int height)
    : width_(width), height_(height), rgb_(static_cast<size_t>(width) * height), alpha_(rgb_.size(), 1.0) {}

Color Image::Get(int x, int y) const {
  return rgb_[Index(x, y)];
}

// Replaces alpha as well as colour; Add and Blend leave alpha untouched.
void Image::Set(int x, int y, const Color& c, double alpha) {
  rgb_[Index(x, y)] = c;
  alpha_[Index(x, y)] = alpha;
}

void Image::Add(int x, int y, const Color& c) {
  rgb_[Index(x, y)] = rgb_[Index(x, y)] + c;
}

// The clamp lets DrawLine pass its raw edge distance, which is negative outside the line and may
// exceed 1 inside it.
void Image::Blend(int x, int y, const Color& c, double coverage) {
  rgb_[Index(x, y)] = Mix(rgb_[Index(x, y)], c, std::clamp(coverage, 0.0, 1.0));
}

void Image::AddGlow(double cx, double cy, double radius, const Color& c) {
  // At three radii the glow has fallen to exp(-9), about 0.0001, far below one byte step for
  // ordinary colours.
  const int reach = static_cast<int>(std::ceil(radius * 3.0));
  // Clipping to the picture allows centres near or beyond the border; a glow entirely outside
  // leaves the loops empty.
  const int x0 = std::max(0, static_cast<int>(cx) - reach),
            x1 = std::min(width_ - 1, static_cast<int>(cx) + reach);
  const int y0 = std::max(0, static_cast<int>(cy) - reach),
            y1 = std::min(height_ - 1, static_cast<int>(cy) + reach);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Pixels are sampled at their centres, hence the added half.
      const double dx = (x + 0.5 - cx) / radius, dy = (y + 0.5 - cy) / radius;
      Add(x, y, c * std::exp(-(dx * dx + dy * dy)));
    }
  }
}

void Image::DrawLine(double x0, double y0, double x1, double y1, double half_width, const Color& c) {
  const double dx = x1 - x0, dy = y1 - y0;
  // A line of zero length would divide by zero; with the floor, t becomes 0 and a round dot is
  // painted.
  const double len2 = std::max(dx * dx + dy * dy, 1e-12);
  // Coverage reaches zero half a pixel beyond the half-width, so this margin encloses every
  // touched pixel.
  const double pad = half_width + 1.0;
  const int bx0 = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - pad)));
  const int bx1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(x0, x1) + pad)));
  const int by0 = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - pad)));
  const int by1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(y0, y1) + pad)));
  for (int y = by0; y <= by1; ++y) {
    for (int x = bx0; x <= bx1; ++x) {
      const double px = x + 0.5 - x0, py = y + 0.5 - y0;
      // Position of the nearest point along the segment. Clamping it to the ends gives the line
      // round caps.
      const double t = std::clamp((px * dx + py * dy) / len2, 0.0, 1.0);
      const double ex = px - t * dx, ey = py - t * dy;
      const double d = std::sqrt(ex * ex + ey * ey);
      // The edge fades over one pixel: with half-width 1.28, a pixel 0.5 away is covered fully and
      // one 1.5 away by 0.28.
      Blend(x, y, c, half_width + 0.5 - d);
    }
  }
}

// Rounds to the nearest step, so 0.5 gives 128; sums above 1 become 255.
uint8_t ToByte(double v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

namespace {


// Fourteen bytes in total, a size the encoders count on when they compute the pixel offset.
void PutFileHeader(std::vector<uint8_t>& out, uint32_t file_size, uint32_t pixel_offset) {
  out.push_back('B');
  out.push_back('M');
  PutU32(out, file_size);
  PutU32(out, 0);
  PutU32(out, pixel_offset);
}

// BITMAPINFOHEADER; height_rows may be doubled for icons (image plus mask).
void PutInfoHeader(std::vector<uint8_t>& out, int width, int height_rows, int bits, uint32_t image_size,
                   uint32_t palette_size) {
  PutU32(out, 40);
  PutU32(out, static_cast<uint32_t>(width));
  // A positive height tells readers that the bottom row comes first, which is why the pixel loops
  // count y down.
  PutU32(out, static_cast<uint32_t>(height_rows));
  PutU16(out, 1);
  PutU16(out, static_cast<uint32_t>(bits));
  PutU32(out, 0);  // uncompressed
  PutU32(out, image_size);
  PutU32(out, 2835);  // 72 dots per inch
  PutU32(out, 2835);
  PutU32(out, palette_size);
  PutU32(out, 0);
}

// Four bytes per pixel keep each row a multiple of four, so no row padding is needed.
void PutBgraRows(std::vector<uint8_t>& out, const Image& image) {
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      const Color c = image.Get(x, y);
      out.push_back(ToByte(c.b));
      out.push_back(ToByte(c.g));
      out.push_back(ToByte(c.r));
      out.push_back(ToByte(image.Alpha(x, y)));
    }
  }
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const Image& image, int quality) {
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(image.width()) * image.height() * 3);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const Color c = image.Get(x, y);
      rgb.push_back(ToByte(c.r));
      rgb.push_back(ToByte(c.g));
      rgb.push_back(ToByte(c.b));
    }
  }
  std::vector<uint8_t> out;
  // stb delivers the file in pieces, so each call appends. The lambda captures nothing because it
  // must convert to a plain function pointer; the target vector travels as the context argument.
  const auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<const uint8_t*>(data);
    static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(),
                                                        bytes, bytes + size);
  };
  stbi_write_jpg_to_func(append, &out, image.width(), image.height(), 3, rgb.data(), quality);
  return out;
}

std::vector<uint8_t> EncodeBmp8Grey(const Image& image) {
  // BMP rows are padded to four bytes: width 57 gives 60, width 128 stays 128.
  const uint32_t row = (static_cast<uint32_t>(image.width()) + 3u) & ~3u;
  const uint32_t pixels = row * image.height();
  // File header, info header and 256 palette entries of four bytes: 1078.
  const uint32_t offset = 14 + 40 + 256 * 4;
  std::vector<uint8_t> out;
  PutFileHeader(out, offset + pixels, offset);
  PutInfoHeader(out, image.width(), image.height(), 8, pixels, 256);
  // Palette entry i is the grey i, so a pixel's index is its brightness.
  for (uint32_t i = 0; i < 256; ++i) {
    for (int k = 0; k < 3; ++k) out.push_back(static_cast<uint8_t>(i));
    out.push_back(0);
  }
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      const Color c = image.Get(x, y);
      out.push_back(ToByte((c.r + c.g + c.b) / 3.0));
    }
    for (uint32_t pad = image.width(); pad < row; ++pad) out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> EncodeBmp32(const Image& image) {
  const uint32_t pixels = static_cast<uint32_t>(image.width()) * image.height() * 4;
  std::vector<uint8_t> out;
  PutFileHeader(out, 54 + pixels, 54);
  PutInfoHeader(out, image.width(), image.height(), 32, pixels, 0);
  PutBgraRows(out, image);
  return out;
}

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(image.width()) * image.height() * 4);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const Color c = image.Get(x, y);
      rgba.insert(rgba.end(), {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(image.Alpha(x, y))});
    }
  }
  std::vector<uint8_t> out;
  const auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  // The last argument is the distance in bytes between row starts; the rows are packed without
  // gaps.
  stbi_write_png_to_func(append, &out, image.width(), image.height(), 4, rgba.data(), image.width() * 4);
  return out;
}

std::vector<uint8_t> EncodeIco32(const Image& image) {
  const uint32_t w = image.width(), h = image.height();
  // One bit per pixel, rounded up to 32 bits: width 114 needs 4 words, or 16 bytes.
  const uint32_t mask_row = ((w + 31u) / 32u) * 4u;
  // For a 114 x 102 icon: 40 + 46512 + 1632 = 48184 bytes.
  const uint32_t image_bytes = 40 + w * h * 4 + mask_row * h;
  std::vector<uint8_t> out;
  // ICONDIR with one entry.
  PutU16(out, 0);
  PutU16(out, 1);
  PutU16(out, 1);
  // The directory stores each side in one byte, so sides may be at most 256.
  out.push_back(static_cast<uint8_t>(w));  // 0 would mean 256
  out.push_back(static_cast<uint8_t>(h));
  out.push_back(0);  // no palette
  out.push_back(0);
  PutU16(out, 1);   // planes
  PutU16(out, 32);  // bits per pixel
  PutU32(out, image_bytes);
  // The image data follows directly after the 6-byte directory and its one 16-byte entry.
  PutU32(out, 6 + 16);
  // The header's height counts the colour rows and the mask rows together, hence the doubling.
  PutInfoHeader(out, image.width(), image.height() * 2, 32, w * h * 4 + mask_row * h, 0);
  PutBgraRows(out, image);
  // AND mask: a set bit marks a fully transparent pixel, for readers that ignore alpha.
  for (int y = image.height() - 1; y >= 0; --y) {
    std::vector<uint8_t> bits(mask_row, 0);
    for (int x = 0; x < image.width(); ++x) {
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Testing the rounded
      // alpha keeps the mask in step with the alpha byte written above.
      if (ToByte(image.Alpha(x, y)) == 0) bits[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), bits.begin(), bits.end());
  }
  return out;
}

}  // namespace zv::gen
