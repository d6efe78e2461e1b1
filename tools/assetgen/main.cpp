// Asset generator: writes every model, picture and sample of the game.
//
//   zorvane_assetgen <models folder> <embedded folder> <icons folder>
//
// The models folder receives the ship and asteroid models with the textures
// they name; the embedded folder receives the pictures, samples and icon
// that the programs carry inside themselves; the icons folder the desktop
// icons that are installed with the programs. The output depends on nothing
// but this code, so every run writes the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "asteroids.h"
#include "pictures.h"
#include "ships.h"
#include "sounds.h"

namespace {

namespace fs = std::filesystem;
using zv::gen::NamedFile;

void Write(const fs::path& folder, const NamedFile& file) {
  const fs::path path = folder / file.name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.bytes.data()),
            static_cast<std::streamsize>(file.bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteModels(const fs::path& folder) {
  for (int type = 1; type <= zv::gen::kShipTypes; ++type) {
    const zv::gen::Mesh ship = zv::gen::BuildShip(type);
    Write(folder, {ship.object_name + ".3ds", zv::gen::Encode3ds(ship)});
    Write(folder,
          {ship.texture_file, zv::gen::EncodeJpeg(zv::gen::PaintShipHull(type), zv::gen::kJpegQuality)});
  }
  Write(folder, {"Asteroid1.3ds", zv::gen::Encode3ds(zv::gen::BuildAsteroid("Asteroid1", 2))});
  Write(folder, {"Asteroid2.3ds", zv::gen::Encode3ds(zv::gen::BuildAsteroid("Asteroid2", 4))});
  Write(folder, {zv::gen::kRockTexture, zv::gen::EncodeJpeg(zv::gen::PaintRock(), zv::gen::kJpegQuality)});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <models folder> <embedded folder> <icons folder>\n", argv[0]);
    return 2;
  }
  try {
    const fs::path models = argv[1], embedded = argv[2], icons = argv[3];
    fs::create_directories(models);
    fs::create_directories(embedded);
    fs::create_directories(icons);
    for (const NamedFile& f : zv::gen::MakeDesktopIcons()) Write(icons, f);
    WriteModels(models);
    for (const NamedFile& f : zv::gen::MakeCarriedPictures()) Write(embedded, f);
    for (const NamedFile& f : zv::gen::MakeSamples()) Write(embedded, f);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "asset generator: %s\n", e.what());
    return 1;
  }
  return 0;
}
