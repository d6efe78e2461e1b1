// The carried file formats the platform reads itself: WAV samples and the
// window icon.
#include <gtest/gtest.h>

#include <vector>

#include "arena/arena.h"
#include "core/wav.h"
#include "system/window_icon.h"

namespace zv {
namespace {

// Appends one RIFF chunk: a four-byte tag, the body's length as 32 bits, low byte first, then the
// body. An odd body gets a zero byte after it that the length leaves out, so a 3-byte body takes 4
// + 4 + 3 + 1 = 12 bytes.
void Put(std::vector<unsigned char>& out, const char* tag, std::vector<unsigned char> body) {
  out.insert(out.end(), tag, tag + 4);
  const auto n = static_cast<uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(n >> (8 * i)));
  out.insert(out.end(), body.begin(), body.end());
  if (n & 1) out.push_back(0);
}

std::vector<unsigned char> Wav(uint16_t tag, std::vector<unsigned char> fmt_tail) {
  // The RIFF size stays 0, so these tests also need a reader that doesn't depend on it.
  std::vector<unsigned char> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  // One channel, 0xAC44 = 44100 frames a second, 0x15888 = 88200 bytes a second, 2 bytes a frame,
  // 16 bits a sample.
  std::vector<unsigned char> fmt = {static_cast<unsigned char>(tag), static_cast<unsigned char>(tag >> 8),
                                    1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0};
  fmt.insert(fmt.end(), fmt_tail.begin(), fmt_tail.end());
  Put(w, "fmt ", fmt);
  Put(w, "fact", {1, 2, 3});  // odd length: padded
  Put(w, "data", {1, 0, 2, 0});
  return w;
}

TEST(WavReaderTest, ReadsPcmPastOtherChunks) {
  const std::vector<unsigned char> plain = Wav(1, {});
  // The extension's own length, 22, comes first; the sub-format starts at byte 8, after the valid
  // bits and channel mask.
  std::vector<unsigned char> ext_tail(24, 0);
  ext_tail[0] = 22;
  ext_tail[8] = 1;  // sub-format PCM
  const std::vector<unsigned char> extensible = Wav(0xFFFE, ext_tail);
  for (const auto* file : {&plain, &extensible}) {
    const WavPcm pcm = ReadWav(*file);
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.rate, 44100);
    EXPECT_EQ(pcm.bits, 16);
    EXPECT_EQ(pcm.data.size(), 4u);
  }
  EXPECT_THROW(ReadWav(Wav(3, {})), std::runtime_error);  // float data
  std::vector<unsigned char> cut = plain;
  // The data chunk comes last, so one of its 4 bytes is left while its header still promises 4.
  cut.resize(cut.size() - 3);
  EXPECT_THROW(ReadWav(cut), std::runtime_error);
}

TEST(WavReaderTest, EveryCarriedSampleIsMonoPcm) {
  const AssetLookup assets = EmbeddedAssetLookup();
  for (const char* name : {"GroundCollision.wav", "Vibro.WAV", "boomMesh.wav", "Dvig.wav", "Hit1.wav", "Hit2.wav",
                           "Hit3.wav", "HitDamage1.wav", "uderzenie w metal 2.wav"}) {
    const WavPcm pcm = ReadWav(assets(name));
    EXPECT_EQ(pcm.channels, 1) << name;
    EXPECT_EQ(pcm.bits, 16) << name;
  }
}

TEST(WindowIconTest, CarriedIconDecodesWithTransparentCorners) {
  const IconImage icon = DecodeIcon(EmbeddedAssetLookup()("icon.ico"));
  EXPECT_EQ(icon.width, 114);
  EXPECT_EQ(icon.height, 102);
  EXPECT_EQ(icon.rgba[3], 0);  // top-left corner, outside the badge
  // Four bytes a pixel, alpha last: row 51, column 57 starts at byte 23484.
  const size_t centre = (static_cast<size_t>(51) * 114 + 57) * 4;
  EXPECT_EQ(icon.rgba[centre + 3], 255);
  // A header of type 2, a cursor, announcing one entry that doesn't follow.
  const unsigned char junk[] = {0, 0, 2, 0, 1, 0};
  EXPECT_THROW(DecodeIcon(junk), std::runtime_error);
}

}  // namespace
}  // namespace zv
