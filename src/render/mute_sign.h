// The sign that the sound is off: a short line in the window's bottom-left
// corner, clear of the HUD's bars and texts, naming the key that switches
// the sound on again.
#pragma once

#include <string_view>

#include "render/font_atlas.h"
#include "render/overlay.h"

namespace zv {

// The sign's text for this mute key ("Sound off (M)").
std::string MuteSignText(std::string_view mute_key);

// Adds the sign to `out` for a window of width x height pixels.
void AddMuteSign(Overlay& out, const FontAtlas& font, std::string_view mute_key, int width, int height);

}  // namespace zv
