// Pixel placement of the HUD, the menu and the message box, the camera's
// frustum and what it leaves out, and the caption's frame-rate readout.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "core/camera_view.h"
#include "render/font_atlas.h"
#include "programs/frame_rate.h"
#include "render/hud_layout.h"
#include "render/message_box.h"
#include "render/mute_sign.h"
#include "render/panel_screen.h"
#include "render/replay_timeline.h"
#include "programs/settings_screens.h"

namespace zv {
namespace {

BitmapFont Font16() {
  BitmapFont f;
  f.char_height = 16;
  return f;
}

TEST(FontAtlasTest, WidthsSumGlyphsAndSpacing) {
  const FontAtlas font(Font16(), kFontFile);
  EXPECT_EQ(font.CharHeight(), 16);
  const int w = font.Find('W')->width, i = font.Find('i')->width;
  EXPECT_GT(w, i);
  EXPECT_EQ(font.TextWidth("Wi"), w + i + 1);
  EXPECT_EQ(font.TextWidth(""), 0);
  EXPECT_EQ(font.Find('~'), nullptr);  // past the last character, 125
}

// Gives `menu` these entries and the arena's title picture size, margins
// and spacing; its title's material is kept in `lib`.
void MakeArenaMenu(GameMenu& menu, MaterialLibrary& lib, std::vector<std::string> items) {
  menu.items = std::move(items);
  Material title;
  title.name = "kavi";
  lib.Add(title);
  menu.title.Assign(lib, "kavi");
  menu.title_width = 180;
  menu.title_height = 222;
  menu.margin_horz = menu.margin_vert = 22;
  menu.spacing = 11;
}

TEST(HudLayoutTest, MenuStacksTitleAndEntriesAroundItsPosition) {
  const FontAtlas font(Font16(), kFontFile);
  MaterialLibrary lib("hud");
  GameMenu menu;
  MakeArenaMenu(menu, lib, {"back", "DeathMach(Human Vs Human)", "Exit"});
  menu.SetPosition(640, 360, 0);
  MenuLayout layout;
  LayoutMenu(menu, font, layout);
  // 3 entries: 3 * (16 + 11) - 11 + 2 * 22 + 222 + 11 = 347 high.
  EXPECT_FLOAT_EQ(layout.box.h, 347);
  EXPECT_FLOAT_EQ(layout.box.y, 360 - 347 / 2.0f);
  EXPECT_FLOAT_EQ(layout.title.x, 640 - 90);
  EXPECT_FLOAT_EQ(layout.title.y, layout.box.y + 22);
  EXPECT_FLOAT_EQ(layout.entries[0].y, layout.title.y + 222 + 11);
  EXPECT_FLOAT_EQ(layout.entries[2].y, layout.entries[0].y + 2 * 27);
  const float wide = static_cast<float>(font.TextWidth(menu.items[1]));
  EXPECT_FLOAT_EQ(layout.entries[1].x, std::floor(640 - wide / 2));
  EXPECT_FLOAT_EQ(layout.box.w, std::max(180.0f, wide) + 44);
}

TEST(HudLayoutTest, SpritesCentreAndTextsRestOrHang) {
  HudSprite s;
  s.width = 222;
  s.height = 33;
  s.SetPosition(111, 22, 0);
  const PixelRect r = HudSpriteRect(s);
  EXPECT_FLOAT_EQ(r.x, 0);
  EXPECT_FLOAT_EQ(r.y, 5.5f);

  const FontAtlas font(Font16(), kFontFile);
  HudText t;
  t.text = "Kills:0";
  t.SetPosition(5, 88, 0);
  t.SetScale(2, 2, 1);
  t.layout = TextLayout::Bottom;
  EXPECT_FLOAT_EQ(HudTextRect(t, font).y, 88 - 32);
  EXPECT_FLOAT_EQ(HudTextRect(t, font).w, 2.0f * font.TextWidth("Kills:0"));
  t.layout = TextLayout::Top;
  EXPECT_FLOAT_EQ(HudTextRect(t, font).y, 88);
}

TEST(HudLayoutTest, TheHudShrinksOnlyInWindowsTooSmallForIt) {
  const struct {
    int width, height;
    float scale;
  } cases[] = {{1920, 1080, 1}, {1280, 720, 1}, {960, 540, 1}, {640, 480, 640 / 960.0f}, {1280, 270, 0.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(HudScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

bool Within(const PixelRect& inner, const PixelRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The text's characters without its spaces and line ends.
std::string Letters(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n') out += c;
  return out;
}

// A box's text is wrapped to the window in pixels; everything lies inside
// the window, the lines on the panel above the button, and no word is lost
// unless the window is too low for all lines, when the last one shown ends
// in "...".
TEST(MessageBoxLayoutTest, TheBoxFitsTheWindowAndKeepsTheText) {
  const FontAtlas font(Font16(), kFontFile);
  const std::string path =
      "cannot open file:///home/player/games/zorvane/share/doc/about.html: no program to open web pages with "
      "(xdg-open) is installed";
  const std::string no_data =
      "no data folder; tried:\n  /usr/share/games/zorvane\n  /home/player/.local/share/zorvane\nName one "
      "with "
      "--data DIR, or with ZORVANE_DATA=DIR. " +
      path + " " + path;
  const std::string one_long_word(60, 'W');
  const struct {
    const std::string& text;
    int width, height;
    bool all_lines;
  } cases[] = {
      {path, 1280, 720, true},    {path, 320, 240, true},          {no_data, 1280, 720, true},
      {no_data, 320, 240, false}, {one_long_word, 320, 240, true}, {no_data, 480, 180, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20) + " in " + std::to_string(c.width) + "x" + std::to_string(c.height));
    const MessageBoxLayout box = LayoutMessageBox(c.text, font, c.width, c.height);
    const PixelRect window{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    EXPECT_TRUE(Within(box.panel, window));
    EXPECT_TRUE(Within(box.button, box.panel));
    ASSERT_FALSE(box.lines.empty());
    std::string shown;
    for (const MessageBoxLine& line : box.lines) {
      const PixelRect r{line.x, line.y, static_cast<float>(font.TextWidth(line.text)),
                        static_cast<float>(font.CharHeight())};
      EXPECT_TRUE(Within(r, box.panel)) << line.text;
      EXPECT_LE(r.w, kMessageBoxTextWidth) << line.text;
      EXPECT_LE(r.y + r.h, box.button.y) << line.text;
      shown += line.text;
    }
    if (c.all_lines) {
      EXPECT_EQ(Letters(shown), Letters(c.text));
    } else {
      ASSERT_TRUE(shown.ends_with("...")) << box.lines.back().text;
      shown.resize(shown.size() - 3);
      EXPECT_TRUE(Letters(c.text).starts_with(Letters(shown))) << shown;
      EXPECT_LT(Letters(shown).size(), Letters(c.text).size());
    }
  }
  // A short text: one line, the box centred.
  const MessageBoxLayout box = LayoutMessageBox("ship 3 has no model", font, 1280, 720);
  ASSERT_EQ(box.lines.size(), 1u);
  EXPECT_NEAR(box.panel.x + box.panel.w / 2, 640, 1);
  EXPECT_NEAR(box.panel.y + box.panel.h / 2, 360, 1);
}

// The game's menu, as the arena makes it, in windows from 320 x 240 up:
// inside the room the HUD and the foot line leave; from 640 x 360 up its
// entries at full size (the title picture gives way first); where it fits
// at its own size it stays as it is.
TEST(HudLayoutTest, MenuFitsTheRoomTheHudLeaves) {
  const FontAtlas font(Font16(), kFontFile);
  MaterialLibrary lib("hud");
  GameMenu menu;
  MakeArenaMenu(menu, lib, {"back", "DeathMach(Human Vs Human)", "DeathMach(Human Vs AI)", "DeathMach(AI Vs Human)",
                            "Go to \"kavi;)\"", "Exit"});
  const auto same = [](const PixelRect& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  };
  for (const auto& [width, height] : {std::pair{320, 240}, {640, 360}, {960, 540}, {1280, 720}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    menu.SetPosition(static_cast<float>(width) / 2, static_cast<float>(height) / 2, 0);
    const MenuRoom room = RoomForMenu(width, height, font);
    MenuLayout natural, fitted;
    LayoutMenu(menu, font, natural);
    LayoutMenu(menu, font, room, fitted);
    constexpr float kRounding = 0.01f;
    EXPECT_TRUE(Within(fitted.box, {0, room.top - kRounding, room.width, room.bottom - room.top + 2 * kRounding}));
    EXPECT_TRUE(Within(fitted.title, fitted.box));
    for (const PixelRect& entry : fitted.entries) EXPECT_TRUE(Within(entry, fitted.box));
    if (width >= 640) {
      EXPECT_EQ(fitted.text_scale, 1);
      EXPECT_GE(fitted.title.h, 222 / 5.0f);
    }
    if (height >= 720) {
      EXPECT_TRUE(same(fitted.box, natural.box) && same(fitted.title, natural.title));
      for (size_t i = 0; i < menu.items.size(); ++i) EXPECT_TRUE(same(fitted.entries[i], natural.entries[i]));
    }
  }
}

// Every screen drawn over the game keeps its texts inside the window, from
// the smallest window up; the options screen keeps its chosen row in view.
TEST(OverlayLayoutTest, ScreensFitEveryWindow) {
  const FontAtlas font(Font16(), kFontFile);
  Settings settings;
  settings.keys[0].fire = "Right Ctrl";
  OptionsScreen options(settings, false);
  for (int i = 0; i < 16; ++i) options.Press(ScreenKey::Down);  // the match length
  const PanelScreen controls = ControlsScreen(settings);
  const PanelScreen chosen = options.Screen();
  const TimelineState timeline{83, 3725, "paused"};
  for (const auto& [width, height] : {std::pair{320, 240}, {640, 360}, {1280, 720}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const PixelRect window{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (const PanelScreen* screen : {&controls, &chosen}) {
      SCOPED_TRACE(screen->title);
      Overlay overlay;
      AddPanelScreen(overlay, font, *screen, width, height);
      const PanelLayout layout = LayoutPanel(font, *screen, width, height);
      EXPECT_TRUE(Within(layout.panel, window));
      std::string texts;
      for (const OverlayText& t : overlay.texts) {
        const PixelRect r{t.x, t.y, static_cast<float>(font.TextWidth(t.text)) * t.scale,
                          static_cast<float>(font.CharHeight()) * t.scale};
        EXPECT_TRUE(Within(r, layout.panel)) << t.text;
        texts += t.text + "|";
      }
      if (screen == &chosen) {
        EXPECT_NE(texts.find("match length|100 s|"), std::string::npos) << texts;
      }
    }
    EXPECT_NE(Letters(ControlsScreen(settings).rows[5].value).find("RightCtrl"), std::string::npos);
    Overlay bottom;
    const float band = AddReplayTimeline(bottom, font, timeline, width, height);
    AddMuteSign(bottom, font, "M", width, height - static_cast<int>(band));
    std::string texts;
    for (const OverlayText& t : bottom.texts) {
      const PixelRect r{t.x, t.y, static_cast<float>(font.TextWidth(t.text)) * t.scale,
                        static_cast<float>(font.CharHeight()) * t.scale};
      EXPECT_TRUE(Within(r, window)) << t.text;
      texts += t.text + "|";
    }
    EXPECT_EQ(texts, "1:23 / 62:05|paused|Sound off (M)|");
    // The bar lies between the time and the status, filled 83 / 3725 of its length.
    ASSERT_EQ(bottom.rects.size(), 3u);
    const PixelRect filled = bottom.rects[1].rect, track = bottom.rects[2].rect;
    EXPECT_TRUE(Within(filled, window) && Within(track, window));
    EXPECT_NEAR(filled.w / (filled.w + track.w), 83.0 / 3725, 0.01);
    EXPECT_GT(filled.w + track.w, width / 4.0f);
  }
}

TEST(CameraViewTest, FrustumFollowsFocalLengthAndViewport) {
  CameraNode camera;
  camera.focal_length = 50;
  camera.depth_of_view = 10000;
  const Frustum f = CameraFrustum(camera, 1920, 1080);
  const float near_plane = 50 * 2 * 96 / (25.4f * 1920);
  EXPECT_FLOAT_EQ(f.near_plane, near_plane);
  EXPECT_FLOAT_EQ(f.far_plane, near_plane + 10000);
  EXPECT_FLOAT_EQ(f.right, 0.5f);
  EXPECT_FLOAT_EQ(f.top, 1080.0f / 3840);
  // Portrait: the height is the larger side.
  EXPECT_FLOAT_EQ(CameraFrustum(camera, 450, 900).top, 0.5f);
}

TEST(CameraViewTest, LooksAtTargetAndStraightDownWhenOnIt) {
  DummyCube target;
  CameraNode camera;
  camera.target = &target;
  camera.SetPosition(2, 11, 1);
  CameraBasis b = CameraBasisOf(camera);
  EXPECT_NEAR(glm::dot(b.forward, glm::normalize(glm::vec3(-2, -11, -1))), 1, 1e-5);
  EXPECT_NEAR(glm::dot(b.forward, b.up), 0, 1e-5);
  camera.SetPosition(0, 0, 0);
  b = CameraBasisOf(camera);
  EXPECT_EQ(b.forward, glm::vec3(0, -1, 0));
}

TEST(CameraViewTest, BoxesOutsideTheViewOnOneSide) {
  // A 90 degree view down -z from the origin, from 1 to 100 away.
  const glm::mat4 view = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
  const glm::vec3 half(0.5f);
  const std::pair<glm::vec3, bool> cases[] = {
      {{0, 0, -10}, false},      // straight ahead
      {{10.3f, 0, -10}, false},  // reaching over the right side
      {{12, 0, -10}, true},      // beyond the right side
      {{0, -12, -10}, true},     // below
      {{0, 0, 2}, true},         // behind the eye
      {{0, 0, -101}, true},      // past the far plane
      {{12, 12, -10}, true},     // beyond two sides at once
  };
  for (const auto& [centre, outside] : cases)
    EXPECT_EQ(BoxOutsideView(view, centre - half, centre + half), outside)
        << centre.x << ", " << centre.y << ", " << centre.z;
}

TEST(FrameRateTest, CaptionOncePerSecond) {
  EXPECT_EQ(FormatFrameRate("Form1 - %FPS", 60), "Form1 - 60.0 FPS");
  FrameRateReadout readout("Form1 - %FPS", 10.0);
  std::string caption = "Zorvane";
  for (int i = 1; i < 50; ++i) EXPECT_FALSE(readout.Count(10.0 + i * 0.02, caption));
  EXPECT_TRUE(readout.Count(11.0, caption));
  EXPECT_EQ(caption, "Form1 - 50.0 FPS");
}

}  // namespace
}  // namespace zv
