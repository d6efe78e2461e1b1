// Pictures made of nothing but straight lines (the floor grid's tile): every
// texel is either the line colour or the background colour, and the line
// texels are whole columns and whole rows. Repeated and mipmapped, such a
// picture need not be looked up in a texture: along each axis the share of
// line texels in any span is a count of evenly spaced positions, so the
// mesh shader works out what the lookup would return (see gl_shaders.cpp),
// which costs a software rasteriser a fraction of a mipmapped fetch. Pure
// CPU work, no GL.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "assets/picture.h"

namespace zv {

// The line columns (or rows) first + k * spacing for every whole k.
struct LineFamily {
  int first = 0;
  int spacing = 0;  // 0: the family has no lines
  bool operator==(const LineFamily&) const = default;
};

struct LineGrid {
  int width = 0, height = 0;                    // texels, both powers of two
  std::array<uint8_t, 4> line{}, background{};  // RGBA
  // Each axis's line texels are the union of two disjoint families.
  std::array<LineFamily, 2> columns, rows;
};

// The picture as a line grid; empty unless its sides are powers of two, it
// has exactly two colours, the texels of one of them are whole columns and
// rows, and the columns and the rows each form at most two families whose
// spacings divide the side (so that the pattern repeats with the picture).
std::optional<LineGrid> FindLineGrid(const Picture& p);

}  // namespace zv
