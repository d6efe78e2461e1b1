/*
 * Checks how FindLineGrid reads a picture of full-length straight lines on one background colour:
 * it gives back both colours and, for columns and rows alike, up to two families of evenly spaced
 * lines, or nothing when the picture doesn't fit that form. Grid paints the pictures from sets of
 * line positions, so the accepted cases state the same lines twice, once as positions and once as
 * families.
 */
#include "render/line_grid.h"

#include <gtest/gtest.h>

#include <set>

namespace zv {
namespace {

constexpr std::array<uint8_t, 4> kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

Picture Grid(int width, int height, const std::set<int>& columns, const std::set<int>& rows) {
  Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      std::copy_n((columns.count(x) || rows.count(y) ? kWhite : kClear).begin(), 4, p.Pixel(x, y));
  return p;
}

// A family is its first line and its spacing: {31, 32} in 128 rows is 31, 63, 95 and 127, and {0,
// 128} is row 0 alone, as the next would lie outside. Order counts in the comparison.
TEST(LineGridTest, LinesFoundAsTwoFamiliesPerAxis) {
  struct Case {
    const char* what;
    Picture picture;
    std::array<LineFamily, 2> columns, rows;
  };
  const Case cases[] = {
      // The floor tile as uploaded (rows from the bottom): every 32nd column
      // and row, and the last column and the first row besides.
      {"floor tile",
       Grid(128, 128, {0, 32, 64, 96, 127}, {0, 31, 63, 95, 127}),
       {{{0, 32}, {127, 128}}},
       {{{31, 32}, {0, 128}}}},
      {"columns only", Grid(8, 4, {2, 6}, {}), {{{2, 4}, {}}}, {{{}, {}}}},
      {"one line each way, not square", Grid(16, 4, {5}, {3}), {{{5, 16}, {}}}, {{{3, 4}, {}}}},
  };
  for (const Case& c : cases) {
    const std::optional<LineGrid> grid = FindLineGrid(c.picture);
    // Ends the test here, as the lines below dereference the optional.
    ASSERT_TRUE(grid) << c.what;
    EXPECT_EQ(grid->line, kWhite) << c.what;
    EXPECT_EQ(grid->background, kClear) << c.what;
    EXPECT_EQ(grid->columns, c.columns) << c.what;
    EXPECT_EQ(grid->rows, c.rows) << c.what;
  }
}

TEST(LineGridTest, OtherPicturesAreNoGrids) {
  Picture stray_dot = Grid(8, 8, {0}, {});
  std::copy_n(kWhite.begin(), 4, stray_dot.Pixel(3, 5));
  Picture three_colours = Grid(8, 8, {0}, {});
  three_colours.Pixel(3, 5)[0] = 9;
  // Columns 0, 1 and 3 of 8 need three families: {1, 2} would also claim the absent columns 5 and
  // 7.
  const std::pair<const char*, Picture> cases[] = {
      {"sides not powers of two", Grid(6, 8, {0}, {})},
      {"columns in three families", Grid(8, 8, {0, 1, 3}, {})},
      {"line colour off the lines", stray_dot},
      {"three colours", three_colours},
      {"nothing but background", Grid(8, 8, {}, {})},
      {"nothing but lines", Grid(4, 4, {0, 1, 2, 3}, {})},
  };
  for (const auto& [what, picture] : cases) EXPECT_FALSE(FindLineGrid(picture)) << what;
}

}  // namespace
}  // namespace zv
