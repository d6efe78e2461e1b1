/*
 * Paints the generated pictures from formulas, noise and seeded random numbers, then packs them
 * with file names. Most painters evaluate a colour per pixel, through a helper that supplies
 * either centred coordinates or fractions of the width and height; the star field and menu title
 * then add glows, strokes or a ship on top. Colours may exceed 1 while light is being summed.
 * Pictures whose black is keyed out are stored as BMP, since JPEG loss could disturb the exact
 * black.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "random.h"
#include "raster.h"
#include "ships.h"

namespace zv::gen {
namespace {

// An S-curve from 0 at e0 to 1 at e1, flat at both ends and 0.5 halfway. The two edges must
// differ, as their distance is the divisor.
double SmoothStep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Fills a picture from a function of the pixel centre in units where the
// picture spans -1..1 across its width.
Image PaintCentred(int size, const std::function<Color(double, double, double)>& f) {
  Image img(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // For size 32 the first pixel centre lies at -0.96875 and the last at +0.96875, so the
      // picture is symmetric.
      const double dx = (x + 0.5) / size * 2.0 - 1.0, dy = (y + 0.5) / size * 2.0 - 1.0;
      const double d = std::sqrt(dx * dx + dy * dy);
      // Fades to black between 0.8 and 1.0 of the half-width, so neither the border nor the
      // corners, where d approaches 1.41, show a square outline.
      img.Set(x, y, f(dx, dy, d) * (1.0 - SmoothStep(0.8, 1.0, d)));
    }
  }
  return img;
}

Image PaintOrangeGlow() {
  return PaintCentred(32, [](double, double, double d) {
    const double d2 = d * d;
    // A tight pale core inside a wider orange halo; the larger factor on d2 makes the narrower
    // glow.
    return Color{1.0, 0.9, 0.6} * std::exp(-d2 * 22.0) + Color{1.0, 0.32, 0.06} * std::exp(-d2 * 4.5);
  });
}

Image PaintBlueSpark() {
  return PaintCentred(32, [](double dx, double dy, double d) {
    // Each term falls off fast across its ray and slowly along it: the first makes the vertical
    // ray, the second the horizontal one.
    const double rays =
        std::exp(-dx * dx * 180.0 - std::fabs(dy) * 3.5) + std::exp(-dy * dy * 180.0 - std::fabs(dx) * 3.5);
    return Color{1.0, 1.0, 1.0} * std::exp(-d * d * 45.0) +
           Color{0.25, 0.45, 1.0} * std::exp(-d * d * 7.0) * 0.8 + Color{0.6, 0.75, 1.0} * (rays * 0.7);
  });
}

Image PaintOrangeRing() {
  return PaintCentred(32, [](double, double, double d) {
    // Brightest at distance 0.58 from the centre, falling to about a third 0.13 to either side.
    const double ring = std::exp(-std::pow((d - 0.58) / 0.13, 2.0));
    return Color{1.0, 0.6, 0.15} * ring + Color{0.45, 0.15, 0.02} * (std::exp(-d * d * 3.0) * 0.5);
  });
}

// Tile of the floor grid: bright lines on the tile's border (which meet as
// double lines between tiles) and grey lines at each quarter. Everything else
// is pure black, which the material turns transparent.
Image PaintGrid() {
  Image img(128, 128);
  const auto line_level = [](int i) {
    if (i == 0 || i == 127) return 1.0;
    if (i == 64) return 0.62;
    if (i == 32 || i == 96) return 0.42;
    return 0.0;
  };
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Taking the maximum rather than the sum keeps crossings no brighter than the stronger of
      // the two lines.
      const double v = std::max(line_level(x), line_level(y));
      img.Set(x, y, {v, v, v});
    }
  }
  return img;
}

Image PaintStarField() {
  Image img(800, 600);
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const double u = x / 200.0, v = y / 200.0;
      // Domain-warped clouds: dense where the warped noise is high, empty elsewhere.
      const double wu = u + 0.8 * Fbm2(u, v, 3, 0, 501), wv = v + 0.8 * Fbm2(u + 5.2, v + 1.3, 3, 0, 502);
      // Noise at or below 0 gives empty sky, and 0.55 or more gives full cloud.
      const double cloud = SmoothStep(0.0, 0.55, Fbm2(wu, wv, 6, 0, 503));
      const double tint = Fbm2(u * 0.7, v * 0.7, 3, 0, 504) * 0.5 + 0.5;
      const Color hue = Mix(Color{0.25, 0.1, 0.45}, Color{0.55, 0.12, 0.22}, tint);
      const double wisps = 0.6 + 0.4 * Fbm2(u * 4.0, v * 4.0, 4, 0, 505);
      // The blue part uses the square of the density, so it shows mainly in the thick parts: at
      // density 0.5 its weight is only a quarter.
      img.Set(x, y, hue * (cloud * wisps * 0.7) + Color{0.05, 0.1, 0.25} * (cloud * cloud * 0.6));
    }
  }
  // Both star loops draw from this one generator, so adding, removing or reordering a draw changes
  // the stars that follow.
  Rng rng(506);
  const Color kStarColours[] = {{1.0, 1.0, 1.0}, {0.75, 0.85, 1.0}, {1.0, 0.92, 0.75}, {1.0, 0.8, 0.7}};
  for (int i = 0; i < 2200; ++i) {
    const double x = rng.Range(0, 800), y = rng.Range(0, 600);
    // Cubing makes faint stars far more common than bright ones: a draw of 0.5 becomes 0.125.
    const double brightness = std::pow(rng.Uniform(), 3.0);
    const Color c = kStarColours[rng.NextU32() % 4];
    img.AddGlow(x, y, 0.45 + brightness * 0.5, c * (0.35 + 1.2 * brightness));
  }
  for (int i = 0; i < 25; ++i) {
    const double x = rng.Range(10, 790), y = rng.Range(10, 590);
    const Color c = kStarColours[rng.NextU32() % 4];
    // A wide dim halo first, then a small core at the same spot whose strength above 1 is cut to
    // full brightness on encoding.
    img.AddGlow(x, y, rng.Range(2.0, 4.5), c * 0.5);
    img.AddGlow(x, y, 0.9, c * 1.5);
  }
  return img;
}

// Wrapped distance between two coordinates of a picture that tiles.
double TorusDelta(double a, double b, double size) {
  // With size 256, positions 250 and 5 are 245 apart directly but 11 across the edge. Both
  // coordinates must lie within one picture.
  const double d = std::fabs(a - b);
  return std::min(d, size - d);
}

// Passes pixel centres as fractions of width and height, each in 0..1. Unlike PaintCentred it adds
// no fade at the border.
Image PaintHudBar(int width, int height, const std::function<Color(double, double)>& f) {
  Image img(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) img.Set(x, y, f((x + 0.5) / width, (y + 0.5) / height));
  }
  return img;
}

Image PaintLifeBar() {
  return PaintHudBar(60, 24, [](double u, double v) {
    // Distance from the middle row in units of 0.28 of the height, which sets how thick the
    // glowing bar looks.
    const double across = (v - 0.5) / 0.28;
    const double g =
        std::exp(-across * across) * (1.0 - SmoothStep(0.9, 1.0, std::fabs(u - 0.5) * 2.0) * 0.5);
    // The fourth power narrows the profile, leaving a pale highlight only along the middle.
    return Color{1.0, 0.85, 0.1} * g + Color{1.0, 1.0, 0.7} * std::pow(g, 4.0) * 0.6;
  });
}

Image PaintShieldBar() {
  return PaintHudBar(233, 36, [](double u, double v) {
    const double across = std::fabs(v - 0.5) * 2.0;
    const double body = 1.0 - SmoothStep(0.55, 0.95, across);
    Color c = Mix(Color{0.55, 0.36, 0.05}, Color{0.98, 0.78, 0.28}, 1.0 - across) * body;
    c = c + Color{1.0, 0.95, 0.7} * (std::exp(-std::pow((v - 0.32) / 0.06, 2.0)) * 0.45 * body);
    // Near 0.5 only where u is close to a multiple of 0.1, so the test below darkens a thin mark,
    // about 1.4 pixels wide, at each tenth of the bar.
    const double tick = std::fabs(std::fmod(u * 10.0, 1.0) - 0.5);
    if (tick > 0.47) c = c * 0.55;
    return c;
  });
}

// One upright charge cell on pure black (the material keys black out).
Image PaintAmmoCell() {
  Image img(22, 57);
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      // Signed distance to a rounded rectangle inset from the border.
      const double px = std::fabs(x + 0.5 - 11.0) - 6.5, py = std::fabs(y + 0.5 - 28.5) - 23.0;
      // Negative inside, zero on the outline. The inner box has half-sizes 6.5 and 23 and the
      // rounding adds 2.5, so the cell measures 18 by 51 pixels within the 22 by 57 picture.
      const double outside =
          std::hypot(std::max(px, 0.0), std::max(py, 0.0)) + std::min(std::max(px, py), 0.0) - 2.5;
      const double cover = std::clamp(0.5 - outside, 0.0, 1.0);
      // Skipped pixels keep the exact black the picture starts with, which the key depends on.
      if (cover <= 0.0) continue;
      const double core = std::exp(-std::pow((x + 0.5 - 11.0) / 5.0, 2.0));
      Color c = Mix(Color{0.08, 0.22, 0.75}, Color{0.55, 0.85, 1.0}, core);
      if (outside > -1.2) c = Color{0.6, 0.85, 1.0};  // bright rim
      // The floor of 0.25 keeps barely covered edge pixels clearly apart from the keyed black.
      img.Set(x, y, c * std::max(cover, 0.25));
    }
  }
  return img;
}

// An orange bar on black; the material keys out the top-left pixel's colour.
Image PaintFuelBar() {
  return PaintHudBar(57, 22, [](double, double v) {
    const double across = std::fabs(v - 0.5) * 2.0;
    // A hard cut instead of a fade, so the rows above and below the bar, the top-left pixel among
    // them, are exactly black.
    if (across > 0.7) return Color{};
    const Color c = Mix(Color{1.0, 0.72, 0.3}, Color{0.85, 0.38, 0.04}, across / 0.7);
    return c + Color{1.0, 0.9, 0.6} * (std::exp(-std::pow((v - 0.38) / 0.07, 2.0)) * 0.4);
  });
}

// Block letters of the game's name on a 4 x 6 grid, as strokes.
using Stroke = std::vector<std::pair<double, double>>;
// Each stroke is a chain of points joined in order, with y growing downward. A character without a
// case yields no strokes and shows as a gap.
std::vector<Stroke> LetterStrokes(char letter) {
  switch (letter) {
    case 'Z':
      return {{{0, 0}, {4, 0}, {0, 6}, {4, 6}}};
    case 'O':
      return {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}};
    case 'R':
      return {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}, {{2, 3}, {4, 6}}};
    case 'V':
      return {{{0, 0}, {2, 6}, {4, 0}}};
    case 'A':
      return {{{0, 6}, {2, 0}, {4, 6}}, {{0.8, 4}, {3.2, 4}}};
    case 'N':
      return {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}};
    case 'E':
      return {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}};
  }
  return {};
}

void DrawTitle(Image& img, const char* text, double left, double top, double unit, const Color& colour) {
  // The glow of the whole word is finished before any stroke is drawn; otherwise a letter's glow
  // would brighten its neighbour's sharp strokes.
  for (int pass = 0; pass < 2; ++pass) {  // a wide dim glow, then the sharp strokes
    double x = left;
    // A letter is 4 units wide, leaving a gap of 1.5. With left 11 and unit 4, the seventh letter
    // ends at 11 + 6 * 22 + 16 = 159, inside the 170-pixel menu picture.
    for (const char* p = text; *p; ++p, x += 5.5 * unit) {
      for (const Stroke& s : LetterStrokes(*p)) {
        for (size_t i = 0; i + 1 < s.size(); ++i) {
          const double ax = x + s[i].first * unit, ay = top + s[i].second * unit;
          const double bx = x + s[i + 1].first * unit, by = top + s[i + 1].second * unit;
          if (pass == 0) {
            for (double t = 0; t <= 1.0; t += 0.1)
              img.AddGlow(ax + (bx - ax) * t, ay + (by - ay) * t, 3.0, colour * 0.06);
          } else {
            img.DrawLine(ax, ay, bx, by, unit * 0.32, colour);
          }
        }
      }
    }
  }
}

Image PaintMenuTitle() {
  Image img(170, 234);
  Rng rng(701);
  for (int i = 0; i < 60; ++i)
    img.AddGlow(rng.Range(0, 170), rng.Range(0, 234), 0.5, Color{0.8, 0.85, 1.0} * rng.Range(0.2, 0.8));
  DrawTitle(img, "ZORVANE", 11.0, 14.0, 4.0, {1.0, 0.72, 0.2});
  img.AddGlow(85, 214, 9.0, {0.35, 0.55, 1.0});  // engine glow behind the tail
  DrawShipFromAbove(img, BuildShip(1), PaintShipHull(1), 20, 60, 150, 220);
  return img;
}

// A ship on a dark round badge centred on (cx, cy), transparent around it;
// at scale 1 the badge is 99 pixels across.
void PaintBadge(Image& img, double cx, double cy, double scale) {
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / scale;  // in badge units
      // Multiplying by scale turns the distance to the edge back into pixels, so the soft edge is
      // one pixel wide at every icon size.
      const double cover = std::clamp((49.5 - d) * scale, 0.0, 1.0);
      const double rim = std::exp(-std::pow((d - 46.0) / 1.8, 2.0));
      const Color c =
          Mix(Color{0.03, 0.05, 0.16}, Color{0.02, 0.02, 0.06}, d / 50.0) + Color{1.0, 0.65, 0.2} * rim;
      img.Set(x, y, cover > 0.0 ? c : Color{}, cover);  // fully transparent pixels stay black
    }
  }
  // Has to come after the loop, which overwrites each pixel's colour and alpha. The ship's box
  // scales with the badge.
  DrawShipFromAbove(img, BuildShip(1), PaintShipHull(1), cx - 37 * scale, cy - 41 * scale, cx + 37 * scale,
                    cy + 41 * scale);
}

// The window icon.
Image PaintIcon() {
  Image img(114, 102);
  PaintBadge(img, 57, 51, 1);
  return img;
}

}  // namespace

Image PaintRock() {
  constexpr int kSize = 256;
  Image img(kSize, kSize);
  Rng rng(801);
  struct Pit {
    double x, y, r;
  };
  std::vector<Pit> pits;
  for (int i = 0; i < 40; ++i)
    pits.push_back({rng.Range(0, kSize), rng.Range(0, kSize), rng.Range(3.0, 14.0)});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The picture spans 8 noise units each way, the same number passed to the noise below, and
      // the halved crack coordinates go with a 4. Change these together, or the edges may stop
      // matching when the texture wraps.
      const double u = (x + 0.5) / kSize * 8.0, v = (y + 0.5) / kSize * 8.0;
      double level = 0.47 + 0.22 * Fbm2(u, v, 6, 8, 802);
      // Cracks: thin dark valleys where a second noise crosses zero.
      const double crack = std::fabs(Fbm2(u * 0.5 + 0.3, v * 0.5, 4, 4, 803));
      // Brightness drops to 0.78 where the second noise is zero and is back to normal once its
      // size reaches 0.035.
      level *= 0.78 + 0.22 * SmoothStep(0.0, 0.035, crack);
      for (const Pit& p : pits) {
        // Distance in pit radii, measured across the picture's edges so that a pit cut by one
        // border continues at the opposite one. The floor factor rises from 0.8 at the centre to 1
        // at k = 1, where the rim starts from zero, so there is no step between them.
        const double k = std::hypot(TorusDelta(x + 0.5, p.x, kSize), TorusDelta(y + 0.5, p.y, kSize)) / p.r;
        if (k < 1.0)
          level *= 0.8 + 0.2 * k * k;  // dished floor
        else if (k < 1.3)
          level *= 1.0 + 0.12 * std::sin((k - 1.0) / 0.3 * 3.14159265358979);  // raised rim
      }
      const double grain = 0.04 * ValueNoise2(x * 0.9, y * 0.9, 0, 804);
      img.Set(x, y, Color{1.0, 0.97, 0.93} * std::clamp(level + grain, 0.0, 1.0));
    }
  }
  return img;
}

std::vector<NamedFile> MakeDesktopIcons() {
  std::vector<NamedFile> icons;
  for (const int size : kDesktopIconSizes) {
    Image img(size, size);
    // The badge is 99 units wide and the divisor 104, which leaves a small transparent margin: a
    // 208-pixel icon gets scale 2 and a badge of 198 pixels.
    PaintBadge(img, size / 2.0, size / 2.0, size / 104.0);
    icons.push_back({std::to_string(size) + ".png", EncodePng(img)});
  }
  return icons;
}

std::vector<NamedFile> MakeCarriedPictures() {
  return {
      {"1q.jpg", EncodeJpeg(PaintOrangeGlow(), kJpegQuality)},
      {"2q.jpg", EncodeJpeg(PaintBlueSpark(), kJpegQuality)},
      {"3q.jpg", EncodeJpeg(PaintOrangeRing(), kJpegQuality)},
      {"NET.bmp", EncodeBmp8Grey(PaintGrid())},
      {"ЗВЕЗДЫ1.jpg", EncodeJpeg(PaintStarField(), kJpegQuality)},
      {"астероид1.jpg", EncodeJpeg(PaintRock(), kJpegQuality)},
      {"Life1.jpg", EncodeJpeg(PaintLifeBar(), kJpegQuality)},
      {"Shield1.jpg", EncodeJpeg(PaintShieldBar(), kJpegQuality)},
      {"Ammo1.bmp", EncodeBmp32(PaintAmmoCell())},
      {"Fuels1.bmp", EncodeBmp32(PaintFuelBar())},
      {"kavi.jpg", EncodeJpeg(PaintMenuTitle(), kJpegQuality)},
      {"icon.ico", EncodeIco32(PaintIcon())},
  };
}

}  // namespace zv::gen
