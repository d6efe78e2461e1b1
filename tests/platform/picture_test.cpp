#include "assets/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/arena.h"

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
  // A 1 x 2 BMP of 24 bits a pixel: top row white, bottom row black (BMP
  // rows are stored bottom up, each padded to 4 bytes).
  const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,           // file header
                               40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,        // size, width, height
                               0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,          // planes, bits
                               0, 0, 0, 0, 0, 0, 0, 0,                                  // colours
                               0, 0, 0, 0, 255, 255, 255, 0};                           // bottom, top
  const Picture p = DecodePicture(bmp, "test");
  ASSERT_EQ(p.height, 2);
  EXPECT_EQ(p.rgba[0], 0);
  EXPECT_EQ(p.rgba[4], 255);
  // Garbage, and formats the image reader is not built with (a PGM).
  const unsigned char junk[] = {1, 2, 3};
  const unsigned char pgm[] = {'P', '5', '\n', '1', ' ', '2', '\n', '2', '5', '5', '\n', 255, 0};
  EXPECT_THROW(DecodePicture(junk, "junk"), std::runtime_error);
  EXPECT_THROW(DecodePicture(pgm, "pgm"), std::runtime_error);
}

// The JPEG with its frame header claiming `side` x `side` pixels; the data
// after the header stays that of the real, small picture.
std::vector<unsigned char> ClaimingSide(std::span<const unsigned char> jpeg, int side) {
  std::vector<unsigned char> bytes(jpeg.begin(), jpeg.end());
  for (size_t i = 2; i + 9 < bytes.size(); i += 2 + (bytes[i + 2] << 8 | bytes[i + 3])) {
    if (bytes[i + 1] < 0xC0 || bytes[i + 1] > 0xC2) continue;  // not a start of frame
    for (const size_t at : {i + 5, i + 7}) {                   // height, width
      bytes[at] = static_cast<unsigned char>(side >> 8);
      bytes[at + 1] = static_cast<unsigned char>(side);
    }
    return bytes;
  }
  ADD_FAILURE() << "no frame header";
  return bytes;
}

TEST(PictureTest, ASizeAboveTheLargestSideIsRefusedFromTheHeader) {
  const std::span<const unsigned char> jpeg = EmbeddedAssetLookup()("1q.jpg");
  const Picture real = DecodePicture(jpeg, "1q.jpg");
  const int side = std::max(real.width, real.height);
  struct Case {
    int claimed;  // 0: the real size
    int largest;
    std::string refusal;  // empty: decoded
  };
  const Case cases[] = {
      // A 16384 x 16384 header used to cost tens of seconds and gigabytes.
      {16384, kLargestPictureSide,
       "picture 1q.jpg is 16384 x 16384 pixels, larger than the largest texture (8192 x 8192)"},
      {23000, kLargestPictureSide,
       "picture 1q.jpg is 23000 x 23000 pixels, larger than the largest texture (8192 x 8192)"},
      {0, side - 1,
       "picture 1q.jpg is " + std::to_string(real.width) + " x " + std::to_string(real.height) +
           " pixels, larger than the largest texture (" + std::to_string(side - 1) + " x " +
           std::to_string(side - 1) + ")"},
      {0, side, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.claimed);
    const std::vector<unsigned char> bytes =
        c.claimed ? ClaimingSide(jpeg, c.claimed) : std::vector<unsigned char>(jpeg.begin(), jpeg.end());
    try {
      const Picture p = DecodePicture(bytes, "1q.jpg", c.largest);
      EXPECT_EQ(c.refusal, "");
      EXPECT_EQ(p.width, real.width);
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.refusal);
    }
  }
}

}  // namespace
}  // namespace zv
