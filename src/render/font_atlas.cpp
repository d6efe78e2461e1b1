/*
 * Bakes a range of characters from a TrueType face into one RGBA picture and answers lookups and
 * width questions from the result. The constructor does all the work in two passes: the first
 * measures each character and gives it a cell, which settles the atlas height, and the second
 * draws the coverage and sets the texture coordinates. After that nothing changes, and Find is the
 * one gate to the glyph table.
 */
#include "render/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "assets/data_file.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace zv {

FontAtlas::FontAtlas(const BitmapFont& settings, const std::string& ttf_path)
    : first_(std::max(0, settings.first_char)),
      last_(std::min(255, settings.last_char)),
      char_height_(settings.char_height),
      h_space_(settings.h_space) {
  const std::vector<unsigned char> ttf = ReadDataFile(ttf_path, kLargestDataFile);
  stbtt_fontinfo font;
  if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
    throw std::runtime_error("cannot read the font " + ttf_path);

  // The character height is the whole cell: ascent plus descent.
  const float scale = stbtt_ScaleForPixelHeight(&font, static_cast<float>(char_height_));
  // These come in the font's own units, and scale turns them into pixels.
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  const int baseline = static_cast<int>(std::lround(ascent * scale));

  // Cells in rows of a 256-pixel-wide atlas, one empty pixel around each so
  // linear filtering never reaches a neighbour.
  constexpr int kAtlasWidth = 256, kPad = 1;
  std::array<int, 256> cell_x{}, cell_y{};
  int x = kPad, y = kPad;
  for (int c = first_; c <= last_; ++c) {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font, c, &advance, &lsb);
    Glyph& g = glyphs_[static_cast<size_t>(c)];
    g.width = std::max(1, static_cast<int>(std::lround(advance * scale)));
    // Cells start at x = 1, and a glyph 10 wide puts the next at 13, leaving two empty pixels
    // between them. A cell that would not keep its right padding starts a new row.
    if (x + g.width + kPad > kAtlasWidth) {
      x = kPad;
      y += char_height_ + 2 * kPad;
    }
    cell_x[static_cast<size_t>(c)] = x;
    cell_y[static_cast<size_t>(c)] = y;
    x += g.width + 2 * kPad;
  }
  // Doubles up to a power of two: a last row at y = 73 with 16-pixel characters needs 90 and gets
  // 128.
  int height = 1;
  while (height < y + char_height_ + kPad) height *= 2;

  // Coverage, top row first, then turned into white glyphs in GL row order.
  std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasWidth) * height, 0);
  for (int c = first_; c <= last_; ++c) {
    Glyph& g = glyphs_[static_cast<size_t>(c)];
    const int cx = cell_x[static_cast<size_t>(c)], cy = cell_y[static_cast<size_t>(c)];
    int x0, y0, x1, y1;
    // The box is relative to the pen on the baseline with y growing downwards, so y0 is negative
    // for parts above it.
    stbtt_GetCodepointBitmapBox(&font, c, scale, scale, &x0, &y0, &x1, &y1);
    // Render into a scratch bitmap and copy what falls inside the cell.
    const int bw = x1 - x0, bh = y1 - y0;
    if (bw > 0 && bh > 0) {
      std::vector<unsigned char> glyph(static_cast<size_t>(bw) * bh);
      stbtt_MakeCodepointBitmap(&font, glyph.data(), bw, bh, bw, scale, scale, c);
      for (int gy = 0; gy < bh; ++gy) {
        // With the baseline at 13 and y0 = -12, the bitmap's first row lands in row 1 of the cell.
        const int ty = baseline + y0 + gy;
        if (ty < 0 || ty >= char_height_) continue;
        for (int gx = 0; gx < bw; ++gx) {
          const int tx = x0 + gx;
          // An overhanging stroke is cut off here; copied, it would spill into the padding or a
          // neighbour's cell.
          if (tx < 0 || tx >= g.width) continue;
          coverage[static_cast<size_t>(cy + ty) * kAtlasWidth + cx + tx] = glyph[static_cast<size_t>(gy) * bw + gx];
        }
      }
    }
    g.u0 = float(cx) / kAtlasWidth;
    g.u1 = float(cx + g.width) / kAtlasWidth;
    // Cells are counted from the top but v from the bottom, so v0 is larger than v1.
    g.v0 = 1.0f - float(cy) / float(height);
    g.v1 = 1.0f - float(cy + char_height_) / float(height);
  }

  atlas_.width = kAtlasWidth;
  atlas_.height = height;
  atlas_.rgba.resize(static_cast<size_t>(kAtlasWidth) * height * 4);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < kAtlasWidth; ++col) {
      const unsigned char v = coverage[static_cast<size_t>(height - 1 - row) * kAtlasWidth + col];
      uint8_t* px = atlas_.Pixel(col, row);
      px[0] = px[1] = px[2] = v;
      px[3] = v;  // alpha from intensity
    }
  }
}

const Glyph* FontAtlas::Find(unsigned char c) const {
  return c >= first_ && c <= last_ ? &glyphs_[c] : nullptr;
}

int FontAtlas::TextWidth(std::string_view text) const {
  int width = 0, count = 0;
  // Reading bytes as unsigned keeps those above 127 from becoming negative.
  for (unsigned char c : text) {
    if (const Glyph* g = Find(c)) {
      width += g->width;
      ++count;
    }
  }
  // Gaps stand only between glyphs, and characters without one add nothing: widths 8 and 9 with a
  // space of 1 give 18.
  return count > 0 ? width + (count - 1) * h_space_ : 0;
}

}  // namespace zv
