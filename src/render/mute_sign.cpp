#include "render/mute_sign.h"

#include <string>

namespace zv {

std::string MuteSignText(std::string_view mute_key) { return "Sound off (" + std::string(mute_key) + ")"; }

void AddMuteSign(Overlay& out, const FontAtlas& font, std::string_view mute_key, int width, int height) {
  // Larger from the HUD's full size up; amber, outlined, so that it reads
  // over the floor, the stars and the asteroids alike.
  const float scale = width >= 1000 && height >= 600 ? 1.5f : 1;
  constexpr float kMargin = 10;
  const float h = static_cast<float>(font.CharHeight()) * scale;
  OverlayText sign;
  sign.text = MuteSignText(mute_key);
  sign.x = kMargin;
  sign.y = static_cast<float>(height) - kMargin - h;
  sign.scale = scale;
  sign.colour = {1, 0.78f, 0.2f, 1};
  sign.outlined = true;
  out.texts.push_back(std::move(sign));
}

}  // namespace zv
