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

// The desktop's icon of the game (the window icon's badge) at each of these
// sizes, as "SIZE.png".
inline constexpr int kDesktopIconSizes[] = {16, 32, 48, 64, 128, 256};
std::vector<NamedFile> MakeDesktopIcons();

}  // namespace zv::gen
