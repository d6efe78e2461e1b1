// The bitmap font of the HUD texts and the menu, baked once at start-up
// from a TrueType face: one cell per character, white glyphs whose alpha is
// their intensity.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/scene_objects.h"
#include "assets/picture.h"

namespace zv {

// The bold sans-serif face that stands in for the font the arena names.
inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Glyph {
  int width = 0;          // pixels the character takes on screen
  float u0, v0, u1, v1;   // its cell in the atlas (v0 is the top edge)
};

class FontAtlas {
 public:
  // Throws std::runtime_error when the face cannot be read.
  FontAtlas(const BitmapFont& settings, const std::string& ttf_path);

  const Picture& Atlas() const { return atlas_; }
  int CharHeight() const { return char_height_; }
  int HSpace() const { return h_space_; }
  // The glyph of a character, or nullptr for characters the font lacks.
  const Glyph* Find(unsigned char c) const;
  // Width in pixels of one line of text at scale 1.
  int TextWidth(std::string_view text) const;

 private:
  Picture atlas_;
  int first_ = 0, last_ = -1;
  int char_height_ = 16, h_space_ = 1;
  std::array<Glyph, 256> glyphs_{};
};

}  // namespace zv
