#include "render/line_grid.h"

#include <algorithm>
#include <vector>

namespace zv {
namespace {

using Rgba = std::array<uint8_t, 4>;

bool PowerOfTwo(int n) {
  return n > 0 && (n & (n - 1)) == 0;
}

Rgba At(const Picture& p, int x, int y) {
  Rgba c;
  std::copy_n(&p.rgba[(static_cast<size_t>(y) * p.width + x) * 4], 4, c.begin());
  return c;
}

// The positions marked in `lines` (a power-of-two count of them) as two
// disjoint families, the second or both of them empty when fewer do.
std::optional<std::array<LineFamily, 2>> AsFamilies(const std::vector<bool>& lines) {
  const int size = static_cast<int>(lines.size());
  std::vector<int> marked;
  for (int x = 0; x < size; ++x)
    if (lines[static_cast<size_t>(x)]) marked.push_back(x);
  if (marked.empty()) return std::array<LineFamily, 2>{};
  const auto fits = [&](LineFamily f) {
    for (int x = f.first; x < size; x += f.spacing)
      if (!lines[static_cast<size_t>(x)]) return false;
    return true;
  };
  // What `f` leaves of the marked positions, as one family.
  const auto rest_of = [&](LineFamily f) -> std::optional<LineFamily> {
    std::vector<int> rest;
    for (int x : marked)
      if (x % f.spacing != f.first) rest.push_back(x);
    if (rest.empty()) return LineFamily{};
    if (size % static_cast<int>(rest.size()) != 0) return std::nullopt;
    const LineFamily r{rest[0], size / static_cast<int>(rest.size())};
    for (size_t i = 0; i < rest.size(); ++i)
      if (rest[i] != r.first + static_cast<int>(i) * r.spacing) return std::nullopt;
    return r;
  };
  // Spacings that divide a power of two are powers of two.
  for (int spacing = 1; spacing <= size; spacing *= 2) {
    for (int first = 0; first < spacing; ++first) {
      const LineFamily f{first, spacing};
      if (!fits(f)) continue;
      if (const std::optional<LineFamily> rest = rest_of(f)) return std::array<LineFamily, 2>{f, *rest};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<LineGrid> FindLineGrid(const Picture& p) {
  if (!PowerOfTwo(p.width) || !PowerOfTwo(p.height) ||
      p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4)
    return std::nullopt;
  const Rgba first = At(p, 0, 0);
  std::optional<Rgba> second;
  long first_count = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const Rgba c = At(p, x, y);
      if (c == first) {
        ++first_count;
        continue;
      }
      if (!second) second = c;
      if (c != *second) return std::nullopt;
    }
  }
  if (!second) return std::nullopt;

  // Stripes read either way; the rarer colour is taken for the lines first.
  std::pair<Rgba, Rgba> readings[] = {{first, *second}, {*second, first}};
  if (first_count * 2 > static_cast<long>(p.width) * p.height) std::swap(readings[0], readings[1]);
  for (const auto& [line, background] : readings) {
    std::vector<bool> columns(static_cast<size_t>(p.width), true), rows(static_cast<size_t>(p.height), true);
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (At(p, x, y) == line) continue;
        columns[static_cast<size_t>(x)] = false;
        rows[static_cast<size_t>(y)] = false;
      }
    }
    // Every texel of the line colour must lie on a line.
    bool all_on_lines = true;
    for (int y = 0; y < p.height && all_on_lines; ++y)
      for (int x = 0; x < p.width && all_on_lines; ++x)
        all_on_lines = At(p, x, y) != line || columns[static_cast<size_t>(x)] || rows[static_cast<size_t>(y)];
    if (!all_on_lines) continue;
    const auto column_families = AsFamilies(columns);
    const auto row_families = AsFamilies(rows);
    if (column_families && row_families)
      return LineGrid{p.width, p.height, line, background, *column_families, *row_families};
  }
  return std::nullopt;
}

}  // namespace zv
