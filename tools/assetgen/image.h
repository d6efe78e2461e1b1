// A floating-point RGBA picture with the few painting operations the
// generated art needs, and the encoders for the file formats the game reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv::gen {

struct Color {
  double r = 0, g = 0, b = 0;
};

inline Color operator*(const Color& c, double s) {
  return {c.r * s, c.g * s, c.b * s};
}
inline Color operator+(const Color& a, const Color& b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Color Mix(const Color& a, const Color& b, double t);

class Image {
 public:
  Image(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  Color Get(int x, int y) const;
  double Alpha(int x, int y) const { return alpha_[Index(x, y)]; }
  void Set(int x, int y, const Color& c, double alpha = 1.0);
  // Adds light: colours sum, as an additive glow does.
  void Add(int x, int y, const Color& c);
  // Paints c over the pixel with the given coverage.
  void Blend(int x, int y, const Color& c, double coverage);

  // A soft round glow: colour times exp(-(d / radius)^2) added around (cx, cy).
  void AddGlow(double cx, double cy, double radius, const Color& c);
  // A line of the given half-width with soft edges, painted over the picture.
  void DrawLine(double x0, double y0, double x1, double y1, double half_width, const Color& c);

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

  int width_, height_;
  std::vector<Color> rgb_;
  std::vector<double> alpha_;
};

// Channel value in 0..255 from 0..1, clamped and rounded.
uint8_t ToByte(double v);

inline constexpr int kJpegQuality = 90;
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality);
// 8 bits per pixel with a 256-entry grey palette (index = brightness).
std::vector<uint8_t> EncodeBmp8Grey(const Image& image);
// 32 bits per pixel, blue-green-red-alpha, bottom-up rows.
std::vector<uint8_t> EncodeBmp32(const Image& image);
// PNG with alpha.
std::vector<uint8_t> EncodePng(const Image& image);
// Windows icon holding one 32-bit image with alpha and its AND mask.
std::vector<uint8_t> EncodeIco32(const Image& image);

}  // namespace zv::gen
