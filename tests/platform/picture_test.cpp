#include <gtest/gtest.h>

#include "platform/picture.h"

namespace zv {
namespace {

// Three pixels (black, mid grey, white); the last one is the top-left pixel.
Picture Strip(uint8_t r0, uint8_t r1, uint8_t r2) {
  Picture p;
  p.width = 1;
  p.height = 3;
  p.rgba = {r0, r0, r0, 7, r1, r1, r1, 7, r2, r2, r2, 7};
  return p;
}

TEST(PictureTest, AlphaRules) {
  struct Case {
    AlphaRule rule;
    uint8_t alpha[3];
  };
  const Case cases[] = {
      {AlphaRule::AsStored, {7, 7, 7}},
      {AlphaRule::Opaque, {255, 255, 255}},
      {AlphaRule::Intensity, {0, 64, 255}},
      {AlphaRule::SqrtIntensity, {0, 128, 255}},
      {AlphaRule::BlackTransparent, {0, 255, 255}},
      {AlphaRule::TopLeftTransparent, {255, 255, 0}},
  };
  for (const Case& c : cases) {
    Picture p = Strip(0, 64, 255);
    ApplyAlphaRule(p, c.rule);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.rgba[i * 4 + 3], c.alpha[i], 1) << int(c.rule) << " pixel " << i;
  }
}

TEST(PictureTest, BrightnessThenGammaLeavesBlackAndAlphaAlone) {
  Picture p = Strip(0, 2, 100);
  ApplyBrightnessGamma(p, 22, 222);
  EXPECT_EQ(p.rgba[0], 0);
  EXPECT_GT(p.rgba[4], 240);  // faint grey becomes nearly white
  EXPECT_EQ(p.rgba[8], 255);  // clamped to white
  EXPECT_EQ(p.rgba[7], 7);

  Picture same = Strip(0, 64, 255);
  ApplyBrightnessGamma(same, 1, 1);
  EXPECT_EQ(same.rgba, Strip(0, 64, 255).rgba);
}

TEST(PictureTest, FlatPictureBecomesUpFacingNormals) {
  Picture p;
  p.width = p.height = 4;
  p.rgba.assign(4 * 4 * 4, 90);
  MakeNormalMap(p, 0.025f);
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    EXPECT_NEAR(p.rgba[i], 128, 1);
    EXPECT_NEAR(p.rgba[i + 1], 128, 1);
    EXPECT_EQ(p.rgba[i + 2], 255);
  }
}

TEST(PictureTest, HalfSizeAveragesEachBlockOfFour) {
  // 3 x 2: the odd last column stands alone (counted twice).
  Picture p{3, 2, {}};
  for (uint8_t v : {0, 10, 200, 3, 20, 100}) p.rgba.insert(p.rgba.end(), {v, v, v, 255});
  const Picture half = HalfSize(p);
  ASSERT_EQ(half.width, 1);
  ASSERT_EQ(half.height, 1);
  EXPECT_EQ(half.rgba, (std::vector<uint8_t>{8, 8, 8, 255}));  // (0 + 10 + 3 + 20 + 2) / 4
  const Picture last = HalfSize(half);
  EXPECT_EQ(last.rgba, half.rgba);
}

TEST(PictureTest, DecodeKeepsBottomRowFirstAndRejectsGarbage) {
  // A 1 x 2 greyscale PGM: top row white, bottom row black.
  const unsigned char pgm[] = {'P', '5', '\n', '1', ' ', '2', '\n', '2', '5', '5', '\n', 255, 0};
  const Picture p = DecodePicture(pgm, "test");
  ASSERT_EQ(p.height, 2);
  EXPECT_EQ(p.rgba[0], 0);
  EXPECT_EQ(p.rgba[4], 255);
  const unsigned char junk[] = {1, 2, 3};
  EXPECT_THROW(DecodePicture(junk, "junk"), std::runtime_error);
}

}  // namespace
}  // namespace zv
