#include "render/hud_layout.h"

#include <algorithm>
#include <cmath>

namespace zv {

float HudScale(int width, int height) {
  constexpr float kHudWidth = 960, kHudHeight = 540;
  return std::min({1.0f, static_cast<float>(width) / kHudWidth, static_cast<float>(height) / kHudHeight});
}

PixelRect HudSpriteRect(const HudSprite& s) {
  const Vector4& p = s.Position();
  return {p.x - s.width / 2, p.y - s.height / 2, s.width, s.height};
}

PixelRect HudTextRect(const HudText& t, const FontAtlas& font) {
  const Vector4& p = t.Position();
  const Vector4& scale = t.Scale();
  const float w = static_cast<float>(font.TextWidth(t.text)) * scale.x;
  const float h = static_cast<float>(font.CharHeight()) * scale.y;
  float top = p.y;
  if (t.layout == TextLayout::Bottom) top = p.y - h;
  if (t.layout == TextLayout::Center) top = p.y - h / 2;
  return {p.x, top, w, h};
}

void LayoutMenu(const GameMenu& menu, const FontAtlas& font, MenuLayout& out) {
  const float c = static_cast<float>(font.CharHeight());
  const float s = static_cast<float>(menu.spacing);
  const float n = static_cast<float>(menu.items.size());
  const bool has_title = menu.title.material != nullptr;
  float widest = 0;
  for (const std::string& item : menu.items) widest = std::max(widest, static_cast<float>(font.TextWidth(item)));

  float height = n * (c + s) - s + 2.0f * static_cast<float>(menu.margin_vert);
  if (has_title) height += menu.title_height + s;
  const float width = std::max(has_title ? menu.title_width : 0.0f, widest) + 2.0f * static_cast<float>(menu.margin_horz);
  const float cx = menu.Position().x, cy = menu.Position().y;
  out.box = {cx - width / 2, cy - height / 2, width, height};

  float y = out.box.y + static_cast<float>(menu.margin_vert);
  out.title = {};
  if (has_title) {
    out.title = {cx - menu.title_width / 2, y, menu.title_width, menu.title_height};
    y += menu.title_height + s;
  }
  out.entries.resize(menu.items.size());
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const float w = static_cast<float>(font.TextWidth(menu.items[i]));
    out.entries[i] = {std::floor(cx - w / 2), y, w, c};
    y += c + s;
  }
}

}  // namespace zv
