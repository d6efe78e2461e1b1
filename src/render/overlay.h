// A screen drawn over the game's picture at the window's full size, after
// the HUD: filled rectangles first, then lines of text, each in the order
// given. The mute sign, the replay's timeline and the program's own screens
// are overlays; each lays itself out for the window it is drawn in.
#pragma once

#include <string>
#include <vector>

#include "core/scene_objects.h"
#include "render/hud_layout.h"

namespace zv {

struct OverlayRect {
  PixelRect rect;
  Colour colour;
};

struct OverlayText {
  std::string text;
  float x = 0, y = 0;  // top-left corner
  float scale = 1;     // of the font's own size
  Colour colour{1, 1, 1, 1};
  bool outlined = false;  // in a contrasting outline, readable on any background
};

struct Overlay {
  std::vector<OverlayRect> rects;
  std::vector<OverlayText> texts;

  void Clear() {
    rects.clear();
    texts.clear();
  }
  bool Empty() const { return rects.empty() && texts.empty(); }
};

}  // namespace zv
