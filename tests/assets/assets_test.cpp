// Checks the generated assets as the game will read them: pictures decode at
// their sizes and formats, samples carry the right WAV format and length,
// models load through the game's loader and sit in the arena at the right
// size and orientation, and the programs carry every picture and sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/embedded_assets.h"
#include "assets/assimp_mesh_loader.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;
const fs::path kModels = ZORVANE_MODELS_DIR;
const fs::path kEmbedded = ZORVANE_EMBEDDED_DIR;

// A file that does not open fails the test but does not stop it: the caller gets an empty vector.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Little-endian, as BMP, ICO and WAV store their numbers: bytes 0x44 0xAC give 0xAC44, which is
// 44100. Reading past the end throws from at() instead of returning stray memory.
uint32_t U16(const std::vector<uint8_t>& b, size_t at) {
  return b.at(at) | b.at(at + 1) << 8;
}
// U16 returns an unsigned 32-bit value, so shifting the high half by 16 cannot run into a sign
// bit.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}

enum class Format { kJpeg, kBmp8, kBmp32 };
struct PictureCase {
  const char* name;
  Format format;
  int width, height;
};
// The embedding test at the end takes its names from this table and the sample table, and also
// compares their number with what the program carries. A picture added to the program must
// therefore be added here too.
constexpr PictureCase kPictures[] = {
    {"1q.jpg", Format::kJpeg, 32, 32},        {"2q.jpg", Format::kJpeg, 32, 32},
    {"3q.jpg", Format::kJpeg, 32, 32},        {"NET.bmp", Format::kBmp8, 128, 128},
    {"ЗВЕЗДЫ1.jpg", Format::kJpeg, 800, 600}, {"астероид1.jpg", Format::kJpeg, 256, 256},
    {"Life1.jpg", Format::kJpeg, 60, 24},     {"Shield1.jpg", Format::kJpeg, 233, 36},
    {"Ammo1.bmp", Format::kBmp32, 22, 57},    {"Fuels1.bmp", Format::kBmp32, 57, 22},
    {"kavi.jpg", Format::kJpeg, 170, 234},
};

// `frames` is the number of samples in the data chunk, as the files are mono; `fact_chunk` tells
// whether the file must have a "fact" chunk repeating that number.
struct SampleCase {
  const char* name;
  uint32_t rate, frames;
  bool fact_chunk;
};
constexpr SampleCase kSamples[] = {
    {"GroundCollision.wav", 44100, 47664, false},
    {"Vibro.WAV", 44100, 59130, false},
    {"boomMesh.wav", 22050, 38655, false},
    {"Dvig.wav", 44100, 11025, true},
    {"Hit1.wav", 44100, 14911, false},
    {"Hit2.wav", 44100, 26037, false},
    {"Hit3.wav", 44100, 21402, false},
    {"HitDamage1.wav", 44100, 106094, false},
    {"uderzenie w metal 2.wav", 44100, 32661, false},
};

struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // Three bytes a pixel, row after row from the top: in a picture 128 wide, (10, 10) starts at
  // byte (10 * 128 + 10) * 3 = 3870. The position is not checked, so the picture must have decoded
  // and be large enough.
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};
// Asks stb_image for three channels whatever the file holds, so palette and 32-bit bitmaps come
// out as plain RGB too. When decoding fails, rgb stays empty.
Decoded Decode(const std::vector<uint8_t>& bytes) {
  Decoded d;
  int channels = 0;
  uint8_t* px =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &d.width, &d.height, &channels, 3);
  if (px == nullptr) return d;
  d.rgb.assign(px, px + static_cast<size_t>(d.width) * d.height * 3);
  stbi_image_free(px);
  return d;
}

TEST(Pictures, DecodeInTheirFormatAndSize) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.name);
    const auto bytes = ReadBytes(kEmbedded / c.name);
    // 54 bytes are the two BMP headers, 14 and 40 long. Stopping here keeps the header reads below
    // within the file.
    ASSERT_GT(bytes.size(), 54u);
    if (c.format == Format::kJpeg) {
      EXPECT_EQ(bytes[0], 0xFF);
      EXPECT_EQ(bytes[1], 0xD8);
    } else {
      EXPECT_EQ(bytes[0], 'B');
      EXPECT_EQ(bytes[1], 'M');
      EXPECT_EQ(U32(bytes, 2), bytes.size());
      EXPECT_EQ(U32(bytes, 30), 0u) << "uncompressed";
      const uint32_t bits = c.format == Format::kBmp8 ? 8 : 32;
      EXPECT_EQ(U16(bytes, 28), bits);
      // An 8-bit bitmap has 256 palette entries of 4 bytes between headers and pixels; a 32-bit
      // one has none.
      const uint32_t palette = bits == 8 ? 256 * 4 : 0;
      // NET.bmp must have 54 + 1024 + 128 * 128 = 17462 bytes. The sum leaves out row padding,
      // which holds because BMP rows are padded to 4 bytes and these widths need none: 128 is a
      // multiple of 4, and 32-bit rows always are.
      EXPECT_EQ(bytes.size(), 54 + palette + static_cast<size_t>(c.width) * c.height * bits / 8);
    }
    const Decoded d = Decode(bytes);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    ASSERT_FALSE(d.rgb.empty());
    // One channel of one pixel above 150 is enough; this catches a picture that decodes to black
    // or nearly so.
    EXPECT_GT(*std::max_element(d.rgb.begin(), d.rgb.end()), 150) << "picture is dark all over";
  }
}

// The materials key out pure black (grid, ammunition cell) or the top-left
// pixel's colour (fuel bar); the drawn parts must not share that colour.
TEST(Pictures, KeyedColoursLeaveTheDrawingVisible) {
  const Decoded grid = Decode(ReadBytes(kEmbedded / "NET.bmp"));
  const Decoded ammo = Decode(ReadBytes(kEmbedded / "Ammo1.bmp"));
  const Decoded fuel = Decode(ReadBytes(kEmbedded / "Fuels1.bmp"));
  const auto is_black = [](const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; };
  EXPECT_TRUE(is_black(grid.At(10, 10)));   // between lines
  EXPECT_FALSE(is_black(grid.At(0, 10)));   // tile border line
  EXPECT_FALSE(is_black(grid.At(64, 10)));  // middle line
  EXPECT_TRUE(is_black(ammo.At(0, 0)));     // around the cell
  EXPECT_FALSE(is_black(ammo.At(11, 28)));  // the cell
  // The key colour is read from the picture itself, not fixed as black. (28, 11) is the middle of
  // the 57 x 22 bar, and one differing channel is enough to pass.
  const uint8_t* key = fuel.At(0, 0);
  const uint8_t* bar = fuel.At(28, 11);
  EXPECT_FALSE(std::equal(key, key + 3, bar)) << "the fuel bar's middle would be keyed out";
}

TEST(Pictures, IconIsOne32BitImageWithAlpha) {
  const auto b = ReadBytes(kEmbedded / "icon.ico");
  // 22 + 40 + 46512 + 1632 = 48206. The mask has one bit a pixel, so 114 pixels take 15 bytes,
  // padded to 16, for each of 102 rows.
  ASSERT_EQ(b.size(), 48206u);  // header, directory entry, 114 x 102 x 4 colours, AND mask rows of 16 bytes
  EXPECT_EQ(U16(b, 0), 0u);
  EXPECT_EQ(U16(b, 2), 1u);  // icon
  EXPECT_EQ(U16(b, 4), 1u);  // one image
  EXPECT_EQ(b[6], 114);
  EXPECT_EQ(b[7], 102);
  EXPECT_EQ(U16(b, 12), 32u);
  // The entry's image size covers all that follows the 6-byte header and the 16-byte entry, so
  // nothing trails the image.
  EXPECT_EQ(U32(b, 14), b.size() - 22);
  const uint32_t at = U32(b, 18);
  ASSERT_EQ(at, 22u);
  EXPECT_EQ(U32(b, at + 4), 114u);
  EXPECT_EQ(U32(b, at + 8), 204u);  // colour rows plus mask rows
  EXPECT_EQ(U16(b, at + 14), 32u);
  // Skips the 40-byte bitmap header and counts rows from the bottom, as they are stored: y = 0
  // reads stored row 101. The 3 picks alpha, the last of the pixel's four bytes.
  const auto alpha = [&](int x, int y) {
    return b.at(at + 40 + (static_cast<size_t>(101 - y) * 114 + x) * 4 + 3);
  };
  EXPECT_EQ(alpha(0, 0), 0) << "corners are transparent";
  EXPECT_EQ(alpha(57, 51), 255) << "the middle is opaque";
}

struct Wav {
  uint32_t format = 0, channels = 0, rate = 0, byte_rate = 0, block_align = 0, bits = 0;
  bool has_fact = false;
  uint32_t fact_frames = 0;
  std::vector<int16_t> samples;
};
// Walks the chunks instead of assuming fixed offsets, since a "fact" chunk may stand between "fmt
// " and "data". Chunks with other names are stepped over, and a missing one leaves its fields at
// zero for the caller's checks to catch.
Wav ParseWav(const std::vector<uint8_t>& b) {
  Wav w;
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
  // Chunks start after the 12-byte RIFF header; a tail shorter than a chunk's 8-byte head ends the
  // walk.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const uint32_t size = U32(b, at + 4);
    const size_t body = at + 8;
    if (id == "fmt ") {
      w.format = U16(b, body);
      w.channels = U16(b, body + 2);
      w.rate = U32(b, body + 4);
      w.byte_rate = U32(b, body + 8);
      w.block_align = U16(b, body + 12);
      w.bits = U16(b, body + 14);
    } else if (id == "fact") {
      w.has_fact = true;
      w.fact_frames = U32(b, body);
    } else if (id == "data") {
      // The cast brings the sign back: 0xFFFF becomes -1. An odd last byte is left out rather than
      // paired with a byte beyond the chunk.
      for (size_t i = 0; i + 1 < size; i += 2) w.samples.push_back(static_cast<int16_t>(U16(b, body + i)));
    }
    // RIFF pads chunks to even length without counting the pad byte in the size: a body of 5 bytes
    // at 20 puts the next chunk at 26.
    at = body + size + (size & 1);
  }
  return w;
}

TEST(Samples, AreMono16BitPcmOfTheirLength) {
  for (const SampleCase& c : kSamples) {
    SCOPED_TRACE(c.name);
    const Wav w = ParseWav(ReadBytes(kEmbedded / c.name));
    EXPECT_EQ(w.format, 1u);
    EXPECT_EQ(w.channels, 1u);
    EXPECT_EQ(w.bits, 16u);
    EXPECT_EQ(w.rate, c.rate);
    // One channel of 2 bytes a sample: 44100 Hz gives 88200 bytes a second.
    EXPECT_EQ(w.byte_rate, c.rate * 2);
    EXPECT_EQ(w.block_align, 2u);
    EXPECT_EQ(w.samples.size(), c.frames);
    EXPECT_EQ(w.has_fact, c.fact_chunk);
    if (c.fact_chunk) {
      EXPECT_EQ(w.fact_frames, c.frames);
    }
  }
}

// All equally loud (an RMS of -23 dB of full scale) with headroom (no peak
// above -1 dB), and starting and ending at silence so playback does not
// click.
TEST(Samples, AreCleanlyLevelled) {
  for (const SampleCase& c : kSamples) {
    SCOPED_TRACE(c.name);
    const Wav w = ParseWav(ReadBytes(kEmbedded / c.name));
    ASSERT_FALSE(w.samples.empty());
    int peak = 0;
    double energy = 0.0;
    for (int16_t s : w.samples) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      energy += static_cast<double>(s) * s;
    }
    // Dividing by 32768 makes full scale 1, so -23 dB is an RMS of about 0.071, or some 2320 in
    // sample units.
    const double rms = std::sqrt(energy / w.samples.size()) / 32768.0;
    // 32768 * 10^(-1/20) is about 29205, the -1 dB peak.
    EXPECT_LE(peak, 29205);
    EXPECT_NEAR(20 * std::log10(rms), -23.0, 0.1);
    // 64 of 32768 is about -54 dB: close enough to silence, without demanding an exact zero.
    EXPECT_LT(std::abs(w.samples.front()), 64);
    EXPECT_LT(std::abs(w.samples.back()), 64);
  }
}

// Starts inside out, lowest above highest, so the first point added sets both ends. The sizes mean
// something only after that.
struct Bounds {
  double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                  std::numeric_limits<double>::max()};
  double hi[3] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                  std::numeric_limits<double>::lowest()};
  void Add(const double p[3]) {
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  }
  double Size(int k) const { return hi[k] - lo[k]; }
};

// Common checks of a loaded model: triangles, texture coordinates and a
// texture that lies beside the model.
void ExpectTexturedMesh(const zv::MeshData& mesh) {
  // A failed ASSERT here leaves this function, not the test that called it; the caller goes on
  // with its own checks.
  ASSERT_FALSE(mesh.parts.empty());
  for (const zv::MeshPart& part : mesh.parts) {
    EXPECT_GT(part.indices.size(), 0u);
    EXPECT_EQ(part.indices.size() % 3, 0u);
    // An index must name a vertex of its own part, as each part has its own vertex list. ASSERT
    // stops at the first bad one instead of reporting thousands.
    for (uint32_t i : part.indices) ASSERT_LT(i, part.vertices.size());
    float umin = 1e9f, umax = -1e9f, vmin = 1e9f, vmax = -1e9f;
    for (const zv::MeshVertex& v : part.vertices) {
      umin = std::min(umin, v.u);
      umax = std::max(umax, v.u);
      vmin = std::min(vmin, v.v);
      vmax = std::max(vmax, v.v);
    }
    // Coordinates that were lost in loading would all be equal and give a span of 0.
    EXPECT_GT(umax - umin, 0.5f) << "texture coordinates span the picture";
    EXPECT_GT(vmax - vmin, 0.5f);
    ASSERT_FALSE(part.texture_file.empty());
    EXPECT_TRUE(fs::is_regular_file(kModels / part.texture_file)) << part.texture_file;
  }
}

// Under the ship's scene transform (scale 0.2, direction (0, 1, 0), up
// (0, 0, -1)) a file vertex (x, y, z) lands at world (0.2x, 0.2z, -0.2y).
TEST(Models, ShipsLieFlatNoseForwardAtGameSize) {
  zv::AssimpMeshLoader loader;
  for (int type = 1; type <= 5; ++type) {
    const std::string name = "Spy" + std::to_string(type) + ".3ds";
    SCOPED_TRACE(name);
    const auto mesh = loader.Load((kModels / name).string());
    ExpectTexturedMesh(*mesh);
    Bounds world;
    std::vector<std::array<double, 3>> points;
    for (const zv::MeshPart& part : mesh->parts) {
      for (const zv::MeshVertex& v : part.vertices) {
        // The file's z becomes height and its y becomes depth, turned round: (10, 5, 2) lands at
        // (2, 0.4, -1).
        const double p[3] = {0.2 * v.px, 0.2 * v.pz, -0.2 * v.py};
        world.Add(p);
        points.push_back({p[0], p[1], p[2]});
      }
    }
    // The ship lies along x, so its length is the x size; 1.5 to 2.5 in the world is 7.5 to 12.5
    // in the file.
    const double length = world.Size(0);
    EXPECT_GE(length, 1.5);
    EXPECT_LE(length, 2.5);
    EXPECT_LT(world.Size(1), 0.3 * length) << "flat on the arena plane";
    EXPECT_LT(world.Size(1), world.Size(2)) << "lower than wide";
    EXPECT_GT(world.hi[1], -world.lo[1]) << "the hull rises above the plane more than it hangs below";
    // The two ends add up to twice the middle, so the middle may be off by a tenth of the length.
    EXPECT_LT(std::fabs(world.lo[0] + world.hi[0]), 0.2 * length) << "centred along its length";
    // The nose end (-x) is narrower than the tail end.
    double nose_span = 0, tail_span = 0;
    // Looks at the outer tenth at each end and takes the farthest point from the centre line. For
    // a ship from -1 to 1 these are the points below -0.8 and above 0.8.
    for (const auto& p : points) {
      if (p[0] < world.lo[0] + 0.1 * length) nose_span = std::max(nose_span, std::fabs(p[2]));
      if (p[0] > world.hi[0] - 0.1 * length) tail_span = std::max(tail_span, std::fabs(p[2]));
    }
    // The nose may reach at most three quarters as far out as the tail, so a model turned back to
    // front fails.
    EXPECT_LT(nose_span, 0.75 * tail_span);
  }
}

// An asteroid of proxy scale s is drawn at 0.2 * s times its file size and
// touches things within 2 * s, so the rock's radius is about 10 file units.
TEST(Models, AsteroidsAreClosedRocksOfRadiusTen) {
  zv::AssimpMeshLoader loader;
  // Triangles of each level, kept outside the loop because the two meshes are compared after both
  // are loaded.
  size_t faces[2] = {0, 0};
  for (int level = 1; level <= 2; ++level) {
    const std::string name = "Asteroid" + std::to_string(level) + ".3ds";
    SCOPED_TRACE(name);
    const auto mesh = loader.Load((kModels / name).string());
    ExpectTexturedMesh(*mesh);
    double sum = 0, max_radius = 0, min_radius = 1e9;
    size_t count = 0, outward = 0;
    for (const zv::MeshPart& part : mesh->parts) {
      faces[level - 1] += part.indices.size() / 3;
      for (const zv::MeshVertex& v : part.vertices) {
        const double r = std::sqrt(v.px * v.px + v.py * v.py + v.pz * v.pz);
        sum += r;
        max_radius = std::max(max_radius, r);
        min_radius = std::min(min_radius, r);
        ++count;
        // Normals face away from the rock's middle.
        if (v.nx * v.px + v.ny * v.py + v.nz * v.pz > 0) ++outward;
      }
    }
    const double mean = sum / count;
    // At scale 0.2 this wants a mean radius between 9 and 11 file units.
    EXPECT_NEAR(0.2 * mean, 2.0, 0.2);
    // For a mean of 10 the next three lines want no point beyond 15, none within 6, and more than
    // 1.5 between the farthest and the nearest.
    EXPECT_LT(max_radius, 1.5 * mean);
    EXPECT_GT(min_radius, 0.6 * mean);
    EXPECT_GT(max_radius - min_radius, 0.15 * mean) << "irregular, not a ball";
    // In whole numbers, 245 of 250 normals must point outward; the rest may stray where the
    // surface is rough.
    EXPECT_GE(outward, count * 98 / 100);
  }
  // Asteroid2 is the near mesh: with 100 triangles in Asteroid1 it needs at least 401.
  EXPECT_GT(faces[1], 4 * faces[0]) << "the near mesh carries more detail";
}

TEST(Models, LoaderNamesTheFileItCannotLoad) {
  // The temporary stream on the next line closes at the end of its statement, so the text is on
  // disk before the loader opens the file.
  const fs::path garbage = fs::temp_directory_path() / "zorvane_not_a_model.3ds";
  std::ofstream(garbage) << "not a model";
  zv::AssimpMeshLoader loader;
  // Two ways to fail: a file that is not there, and one that is there but holds no model. Both
  // must throw a std::runtime_error that names the file.
  for (const fs::path& path : {kModels / "NoSuchShip.3ds", garbage}) {
    SCOPED_TRACE(path.string());
    try {
      loader.Load(path.string());
      // Reached when Load returned without throwing.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos) << e.what();
    }
  }
  fs::remove(garbage);
}

TEST(Embedded, CarriesEveryPictureAndSampleAsWritten) {
  std::vector<std::string> names = {"icon.ico"};
  for (const PictureCase& c : kPictures) names.push_back(c.name);
  for (const SampleCase& c : kSamples) names.push_back(c.name);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const zv::EmbeddedAsset* asset = zv::FindEmbeddedAsset(name);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->name, name);
    const auto file = ReadBytes(kEmbedded / name);
    // Must stop the test when it fails: the comparison below runs over the file's length and would
    // read past a shorter asset.
    ASSERT_EQ(asset->size, file.size());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), asset->data));
  }
  // One icon, 11 pictures and 9 samples make 21. As each name was found above, an equal count
  // leaves no room for an extra asset.
  EXPECT_EQ(zv::EmbeddedAssets().size(), names.size()) << "nothing carried beyond the library";
  EXPECT_EQ(zv::FindEmbeddedAsset("ЗВЕЗДЫ2.jpg"), nullptr);
  // The carried name is "Vibro.WAV", so a lookup that ignored case would find it.
  EXPECT_EQ(zv::FindEmbeddedAsset("vibro.wav"), nullptr) << "names match exactly";
}

}  // namespace
