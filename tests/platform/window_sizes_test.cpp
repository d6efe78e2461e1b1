// The start screen read back from a window of the size given on the command
// line (run on a virtual display of that size): the menu draws every entry
// inside the room the HUD leaves, and nothing of it lands on the HUD.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "render/frame_capture.h"
#include "render/hud_layout.h"
#include "programs/program.h"

namespace zv {
namespace {

int g_width = 0, g_height = 0;

// Pixels of `rect` (clipped to the pictures) where the two pictures differ.
int Changed(const Capture& a, const Capture& b, const PixelRect& rect) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(rect.y)); y < std::min(a.height, static_cast<int>(rect.y + rect.h)); ++y)
    for (int x = std::max(0, static_cast<int>(rect.x)); x < std::min(a.width, static_cast<int>(rect.x + rect.w)); ++x) {
      const uint8_t *p = a.At(x, y), *q = b.At(x, y);
      n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60 ? 1 : 0;
    }
  return n;
}

TEST(WindowSizesTest, TheMenuFitsBelowTheHud) {
  ProgramOptions options;
  options.fullscreen = false;
  options.width = g_width;
  options.height = g_height;
  Program program(options);
  program.Window().Show();
  Game& game = program.GetGame();
  ASSERT_TRUE(game.client_width == g_width && game.client_height == g_height)
      << "the game's window is " << game.client_width << "x" << game.client_height;
  game.FireTimer(TimerId::MenuPoll);  // places the menu and pauses the arena
  ASSERT_TRUE(game.menu->visible);

  const auto picture = [&](bool menu) {
    game.SetMenuVisible(menu);
    program.Draw();
    Capture c = CaptureFrame(g_width, g_height);
    program.Present();
    return c;
  };
  const Capture with = picture(true), without = picture(false);
  game.SetMenuVisible(true);

  const FontAtlas& font = program.GetRenderer().Font();
  const MenuRoom room = RoomForMenu(g_width, g_height, font);
  MenuLayout layout;
  LayoutMenu(*game.menu, font, room, layout);
  const float w = static_cast<float>(g_width), h = static_cast<float>(g_height);
  // Every entry drawn at a readable size, in its place.
  EXPECT_GE(layout.text_scale, 1.0f);
  for (size_t i = 0; i < layout.entries.size(); ++i) {
    const PixelRect& r = layout.entries[i];
    EXPECT_TRUE(r.y >= room.top && r.y + r.h <= room.bottom) << game.menu->items[i];
    EXPECT_GT(Changed(with, without, r), static_cast<int>(r.w * r.h * 0.05f)) << game.menu->items[i];
  }
  // Nothing of the menu (its outlines reach two pixels out) above the room,
  // on the HUD, or below it, where the foot line goes.
  const float reach = 3;
  const PixelRect box{layout.box.x - reach, layout.box.y - reach, layout.box.w + 2 * reach, layout.box.h + 2 * reach};
  EXPECT_EQ(Changed(with, without, {0, 0, w, box.y}), 0);
  EXPECT_EQ(Changed(with, without, {0, box.y + box.h, w, h - box.y - box.h}), 0);
  EXPECT_EQ(Changed(with, without, {0, 0, box.x, h}), 0);
  EXPECT_EQ(Changed(with, without, {box.x + box.w, 0, w - box.x - box.w, h}), 0);
  EXPECT_GE(box.y, room.top - reach);
  EXPECT_LE(box.y + box.h, room.bottom + reach);
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT (on a display of that size)\n", argv[0]);
    return 2;
  }
  zv::g_width = std::atoi(argv[1]);
  zv::g_height = std::atoi(argv[2]);
  return RUN_ALL_TESTS();
}
