/*
 * Computes where HUD sprites, texts and the menu go, in pixels with y growing downwards.
 * RoomForMenu finds the band between the HUD and the foot line, and the LayoutMenu that takes a
 * room fits the menu into it. Both LayoutMenu versions rely on Place, which does the arithmetic
 * for a given scale and centre.
 */
#include "render/hud_layout.h"

#include <algorithm>
#include <cmath>

namespace zv {

// Shrinks but never enlarges: 480 x 540 gives 0.5, and anything from 960 x 540 up gives 1.
float HudScale(int width, int height) {
  constexpr float kHudWidth = 960, kHudHeight = 540;
  return std::min({1.0f, static_cast<float>(width) / kHudWidth, static_cast<float>(height) / kHudHeight});
}

PixelRect HudSpriteRect(const HudSprite& s) {
  const Vector4& p = s.Position();
  return {p.x - s.width / 2, p.y - s.height / 2, s.width, s.height};
}

// The position is the text's left edge; the layout says whether its y is the top, the middle or
// the bottom.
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

float FootLineTop(int height, const FontAtlas& font) {
  constexpr float kMargin = 10;
  return static_cast<float>(height) - kMargin - static_cast<float>(font.CharHeight());
}

MenuRoom RoomForMenu(int width, int height, const FontAtlas& font) {
  // The HUD's texts and bars reach down to the clock's line at y = 111.
  constexpr float kHudBandBottom = 111, kGap = 4;
  // At 960 x 540 the room starts at y = 115; at half that scale it starts at 57.5.
  const float hud = HudScale(width, height);
  return {static_cast<float>(width), (kHudBandBottom + kGap) * hud, FootLineTop(height, font) - kGap};
}

namespace {

// Lays the menu out with its entries at `scale` and its title picture at
// `title_scale` of its size, centred at (cx, cy).
void Place(const GameMenu& menu, const FontAtlas& font, float scale, float title_scale, float cx, float cy,
           MenuLayout& out) {
  const float c = static_cast<float>(font.CharHeight()) * scale;
  const float s = static_cast<float>(menu.spacing) * scale;
  const float n = static_cast<float>(menu.items.size());
  const bool has_title = menu.title.material != nullptr;
  const float title_w = menu.title_width * title_scale, title_h = menu.title_height * title_scale;
  float widest = 0;
  for (const std::string& item : menu.items) widest = std::max(widest, static_cast<float>(font.TextWidth(item)));

  // Spacing goes only between entries: three of height 16 with spacing 4 take 56, before the
  // margins.
  float height = n * (c + s) - s + 2.0f * static_cast<float>(menu.margin_vert) * scale;
  if (has_title) height += title_h + s;
  const float width =
      std::max(has_title ? title_w : 0.0f, widest * scale) + 2.0f * static_cast<float>(menu.margin_horz) * scale;
  out.box = {cx - width / 2, cy - height / 2, width, height};
  out.text_scale = scale;

  float y = out.box.y + static_cast<float>(menu.margin_vert) * scale;
  out.title = {};
  if (has_title) {
    out.title = {cx - title_w / 2, y, title_w, title_h};
    y += title_h + s;
  }
  out.entries.resize(menu.items.size());
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const float w = static_cast<float>(font.TextWidth(menu.items[i])) * scale;
    // Each entry is centred on its own width, then moved left to a whole pixel.
    out.entries[i] = {std::floor(cx - w / 2), y, w, c};
    y += c + s;
  }
}

}  // namespace

void LayoutMenu(const GameMenu& menu, const FontAtlas& font, MenuLayout& out) {
  Place(menu, font, 1, 1, menu.Position().x, menu.Position().y, out);
}

void LayoutMenu(const GameMenu& menu, const FontAtlas& font, const MenuRoom& room, MenuLayout& out) {
  constexpr float kSide = 4, kLeastTitle = 0.2f, kLeastScale = 0.1f;
  LayoutMenu(menu, font, out);
  // A reference into out, so after each Place below it shows the newly measured box.
  const PixelRect& box = out.box;
  if (box.y >= room.top && box.y + box.h <= room.bottom && box.x >= kSide && box.x + box.w <= room.width - kSide)
    return;
  // What the title picture takes, and the rest: the entries, the margins
  // and the gap under the title.
  const float room_h = room.bottom - room.top, room_w = room.width - 2 * kSide;
  const float title = menu.title.material ? menu.title_height : 0;
  const float entries = box.h - title;
  // The title gives way first, down to a fifth of its size: with a room of 300, entries of 200 and
  // a title of 200 it is halved.
  const float title_scale = title > 0 ? std::clamp((room_h - entries) / title, kLeastTitle, 1.0f) : 1;
  // If that is not enough, everything shrinks together: entries of 300 and a title cut to 40 in a
  // room of 300 give about 0.88.
  float scale = std::min(1.0f, room_h / (entries + title_scale * title));
  // Placed at the origin merely to measure the width at this scale.
  Place(menu, font, scale, title_scale * scale, 0, 0, out);
  // A box 1200 wide at scale 0.8 in a room 600 wide goes to 0.4. The least scale wins even if the
  // menu then does not fit.
  scale = std::max(kLeastScale, std::min(scale, scale * room_w / box.w));
  Place(menu, font, scale, title_scale * scale, 0, 0, out);
  // Inside the room, as near the menu's position as it can be.
  const auto inside = [](float centre, float size, float low, float high) {
    // When the box is larger than the room, the outer max wins and the box starts at the low edge.
    return std::max(low + size / 2, std::min(centre, high - size / 2));
  };
  const float cx = inside(menu.Position().x, box.w, kSide, room.width - kSide);
  const float cy = inside(menu.Position().y, box.h, room.top, room.bottom);
  Place(menu, font, scale, title_scale * scale, cx, cy, out);
}

}  // namespace zv
