// A message box drawn inside the game window: its text wrapped to fit the
// window, one OK button under it, on a panel centred over the dimmed game.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/font_atlas.h"
#include "render/hud_layout.h"

namespace zv {

// The text broken into lines no wider than `width`, as `measure` tells a
// line's width: between words where it can, a word wider than a line cut
// (at least one character a line); the text's own line ends stay.
std::string WrapText(std::string_view text, float width,
                     const std::function<float(std::string_view)>& measure);

struct MessageBoxLine {
  std::string text;
  float x = 0, y = 0;  // top-left corner
};

struct MessageBoxLayout {
  PixelRect window;  // the whole window, dimmed under the panel
  PixelRect panel;
  PixelRect button;
  std::vector<MessageBoxLine> lines;
  MessageBoxLine button_label;
};

// Where the box's parts land in a window of width x height pixels: the text
// wrapped to at most kMessageBoxTextWidth pixels a line, and narrower where
// the window is, left-aligned on the panel; the OK button centred below it.
// Lines that do not fit the window's height are left out, the last one
// shown ending in "...".
MessageBoxLayout LayoutMessageBox(std::string_view text, const FontAtlas& font, int width, int height);

inline constexpr float kMessageBoxTextWidth = 640;

}  // namespace zv
