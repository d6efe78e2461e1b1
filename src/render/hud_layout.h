// Where the HUD objects and the game menu land, in window pixels from the
// top-left corner (y down).
#pragma once

#include <vector>

#include "core/scene_objects.h"
#include "render/font_atlas.h"

namespace zv {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
};

// The scale the HUD is drawn at in a window of this size: 1 where the HUD's
// whole extent (pilot 2's bars reach x = 955 at the largest shield) fits,
// smaller in smaller windows so that nothing is cut off.
float HudScale(int width, int height);

// A HUD sprite's rectangle, centred on its position.
PixelRect HudSpriteRect(const HudSprite& s);

// The box a one-line HUD text fills: it starts at the position's x; layout
// bottom rests the line on the position's y, layout top hangs it from
// there, centre centres it; the node's scale enlarges it about the position.
PixelRect HudTextRect(const HudText& t, const FontAtlas& font);

// A line of keys at the window's bottom, centred (the start screen names
// the keys of the controls and options screens there): its top.
float FootLineTop(int height, const FontAtlas& font);

// The part of a window the menu may fill: below the HUD's top band (as
// large as the HUD is drawn) and above the foot line.
struct MenuRoom {
  float width = 0, top = 0, bottom = 0;
};
MenuRoom RoomForMenu(int width, int height, const FontAtlas& font);

struct MenuLayout {
  PixelRect box, title;
  std::vector<PixelRect> entries;
  float text_scale = 1;  // the entries' text
};

// The menu box centred on the menu's position: the title picture, a gap of
// the spacing, then the entries one below the other, each centred.
void LayoutMenu(const GameMenu& menu, const FontAtlas& font, MenuLayout& out);
// The same, made to fit `room` where it does not at its own size: the
// title picture shrinks first (to a fifth), then the whole menu; a menu
// that fits but crosses the room's edges moves inside them.
void LayoutMenu(const GameMenu& menu, const FontAtlas& font, const MenuRoom& room, MenuLayout& out);

}  // namespace zv
