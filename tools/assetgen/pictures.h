// The pictures the arena carries: glows, grid, star field, rock, HUD bars,
// menu title and window icon.
#pragma once

#include <vector>

#include "image.h"
#include "named_file.h"

namespace zv::gen {

// The grey rock, seamless in both directions: the asteroid material's
// picture and the texture the asteroid models name.
Image PaintRock();

// Every carried picture, encoded, under its library file name.
std::vector<NamedFile> MakeCarriedPictures();

}  // namespace zv::gen
