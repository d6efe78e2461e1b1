// The real renderer on a virtual display: after a scripted start the frame
// read back shows the menu, the HUD texts, the grid, lit asteroids and the
// ships where the layout puts them, with GL debug output on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "picture_difference.h"
#include "core/camera_view.h"
#include "render/frame_capture.h"
#include "render/gl_debug.h"
#include "programs/program.h"

namespace zv {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

// One window for the whole run: opening a display and a GL context for every
// test would cost more than the tests.
Program& Running() {
  static std::unique_ptr<Program> program = [] {
    ProgramOptions options;
    options.fullscreen = false;
    options.width = kWidth;
    options.height = kHeight;
    options.gl_debug = true;
    auto p = std::make_unique<Program>(options);
    p->Window().Show();
    // Past the first menu poll, which pauses the arena under the menu before
    // any frame has moved it: every run starts from the same arena.
    Game& game = p->GetGame();
    game.FireTimer(TimerId::MenuPoll);
    return p;
  }();
  return *program;
}

Capture Frame() {
  Running().Draw();
  Capture c = CaptureFrame(kWidth, kHeight);
  Running().Present();
  return c;
}

using PixelTest = std::function<bool(const uint8_t*)>;
const PixelTest kRed = [](const uint8_t* p) { return p[0] > 150 && p[1] < 80 && p[2] < 80; };
const PixelTest kYellow = [](const uint8_t* p) { return p[0] > 150 && p[1] > 150 && p[2] < 90; };
const PixelTest kGreen = [](const uint8_t* p) { return p[1] > 90 && p[1] > 2 * p[0] && p[1] > 2 * p[2]; };
const PixelTest kBright = [](const uint8_t* p) { return p[0] + p[1] + p[2] > 200; };

int Count(const Capture& c, const PixelRect& r, const PixelTest& test) {
  int n = 0;
  for (int y = std::max(0, int(r.y)); y < std::min(c.height, int(r.y + r.h)); ++y)
    for (int x = std::max(0, int(r.x)); x < std::min(c.width, int(r.x + r.w)); ++x) n += test(c.At(x, y)) ? 1 : 0;
  return n;
}

// Where a world point lands in window pixels (y down).
glm::vec2 OnScreen(const Node& node) {
  const Vector4 p = node.AbsolutePosition();
  const CameraNode& cam = *Running().GetGame().battle.scene.camera;
  const glm::vec3 w = glm::project(glm::vec3(p.x, p.y, p.z), CameraViewMatrix(cam),
                                   CameraProjectionMatrix(cam, kWidth, kHeight), glm::vec4(0, 0, kWidth, kHeight));
  return {w.x, kHeight - w.y};
}

float Brightness(const Capture& c, glm::vec2 at) {
  const uint8_t* p = c.At(int(at.x), int(at.y));
  return float(p[0] + p[1] + p[2]) / 3;
}

TEST(RenderTest, MenuTitleAndEntriesSitWhereTheLayoutPutsThem) {
  Game& game = Running().GetGame();
  GameMenu& menu = *game.menu;
  ASSERT_TRUE(menu.visible);
  ASSERT_EQ(menu.selected, 1);
  EXPECT_EQ(menu.Position().x, kWidth / 2);
  MenuLayout layout;
  LayoutMenu(menu, Running().GetRenderer().Font(), layout);

  Capture c = Frame();
  EXPECT_GT(Count(c, layout.title, kBright), int(layout.title.w * layout.title.h * 0.05f));
  // Only the selected entry is red.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Count(c, layout.entries[i], kRed) > 20, i == 1) << "entry " << i;

  menu.SelectNext();
  c = Frame();
  menu.SelectPrev();
  EXPECT_EQ(Count(c, layout.entries[1], kRed), 0);
  EXPECT_GT(Count(c, layout.entries[2], kRed), 20);
}

// How much of a glyph covers each window pixel of a line of text drawn at
// (x, y) at scale 1, as the HUD pass lays glyphs out: 0 to 1, by the font
// atlas's alpha.
std::vector<float> TextCoverage(const FontAtlas& font, const std::string& text, float x, float y) {
  std::vector<float> cover(static_cast<size_t>(kWidth) * kHeight, 0);
  const Picture& atlas = font.Atlas();
  const int h = font.CharHeight();
  for (const unsigned char c : text) {
    const Glyph* g = font.Find(c);
    if (!g) continue;
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < g->width; ++px) {
        const float u = g->u0 + (float(px) + 0.5f) / float(g->width) * (g->u1 - g->u0);
        const float v = g->v0 + (float(py) + 0.5f) / float(h) * (g->v1 - g->v0);
        const int col = std::clamp(int(u * float(atlas.width)), 0, atlas.width - 1);
        const int row = std::clamp(int(v * float(atlas.height)), 0, atlas.height - 1);
        const int sx = int(std::lround(x)) + px, sy = int(std::lround(y)) + py;
        if (sx >= 0 && sx < kWidth && sy >= 0 && sy < kHeight)
          cover[size_t(sy) * kWidth + size_t(sx)] = atlas.rgba[(size_t(row) * atlas.width + size_t(col)) * 4 + 3] / 255.0f;
      }
    x += float(g->width + font.HSpace());
  }
  return cover;
}

// Relative luminance of a captured pixel (sRGB).
double Luminance(const uint8_t* p) {
  const auto linear = [](uint8_t c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

// The contrast ratio between the pixels a text covers and the pixels right
// around it (within 2 pixels, uncovered), each side's luminance averaged.
double TextContrast(const Capture& c, const std::vector<float>& cover) {
  double inside = 0, around = 0;
  int inside_n = 0, around_n = 0;
  const auto covered = [&](int x, int y) {
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight && cover[size_t(y) * kWidth + size_t(x)] >= 0.6f;
  };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float here = cover[size_t(y) * kWidth + size_t(x)];
      if (here >= 0.6f) {
        inside += Luminance(c.At(x, y));
        ++inside_n;
        continue;
      }
      if (here > 0.05f) continue;
      bool near = false;
      for (int dy = -2; dy <= 2 && !near; ++dy)
        for (int dx = -2; dx <= 2 && !near; ++dx) near = covered(x + dx, y + dy);
      if (near) {
        around += Luminance(c.At(x, y));
        ++around_n;
      }
    }
  if (inside_n == 0 || around_n == 0) return 0;
  const double a = inside / inside_n, b = around / around_n;
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Every menu entry, in its own colour, stands out from what is right around
// its letters (a contrast ratio of 3 at least, as large text needs): on the
// start screen, over a fight and from far above.
TEST(RenderTest, MenuTextStandsOutFromWhatIsBehindIt) {
  Game& game = Running().GetGame();
  GameMenu& menu = *game.menu;
  const FontAtlas& font = Running().GetRenderer().Font();
  CameraNode& camera = *game.battle.scene.camera;
  const Vector4 close_by = camera.Position();
  const struct {
    const char* scene;
    Vector4 camera;
  } scenes[] = {{"the start screen", close_by}, {"far above", MakePoint(20, 150, 70)}};
  for (const auto& s : scenes) {
    camera.SetPosition(s.camera.x, s.camera.y, s.camera.z);
    const Capture c = Frame();
    MenuLayout layout;
    LayoutMenu(menu, font, layout);
    for (size_t i = 0; i < menu.items.size(); ++i) {
      const double ratio = TextContrast(c, TextCoverage(font, menu.items[i], layout.entries[i].x, layout.entries[i].y));
      EXPECT_GE(ratio, 3.0) << s.scene << ": \"" << menu.items[i] << "\"";
    }
  }
  camera.SetPosition(close_by.x, close_by.y, close_by.z);
}

// "1" and "2" stand just above the pilots' ships, in their colours, over
// the arena close by and from far above; none at the bots' ships.
TEST(RenderTest, PilotMarkersStandAboveThePilotsShips) {
  Game& game = Running().GetGame();
  CameraNode& camera = *game.battle.scene.camera;
  const Vector4 close_by = camera.Position();
  const bool menu_shown = game.menu->visible;
  game.SetMenuVisible(false);
  const PixelTest light_blue = [](const uint8_t* p) { return p[2] > 180 && p[1] > 150 && p[0] < 140; };
  const PixelTest amber = [](const uint8_t* p) { return p[0] > 200 && p[1] > 130 && p[1] < 230 && p[2] < 90; };
  // The five ships in a row across the view, far enough apart for their
  // markers not to meet.
  const Vector4 target = game.battle.scene.camera_target->AbsolutePosition();
  std::vector<Vector4> were;
  for (int slot = 1; slot <= 5; ++slot) were.push_back(game.battle.ModelOf(slot)->Position());
  const struct {
    Vector4 eye;
    float spread;
  } views[] = {{close_by, 2}, {MakePoint(20, 150, 70), 12}};
  for (const auto& [eye, spread] : views) {
    camera.SetPosition(eye.x, eye.y, eye.z);
    for (int slot = 1; slot <= 5; ++slot)
      game.battle.ModelOf(slot)->SetPosition(target.x + float(slot - 3) * spread, 0, target.z);
    const Capture c = Frame();
    for (int slot = 1; slot <= 5; ++slot) {
      const glm::vec2 at = OnScreen(*game.battle.ModelOf(slot));
      const PixelRect above{at.x - 20, at.y - 50, 40, 45};
      SCOPED_TRACE("ship " + std::to_string(slot) + ", camera at y " + std::to_string(int(eye.y)));
      EXPECT_EQ(Count(c, above, light_blue) > 30, slot == 1);
      EXPECT_EQ(Count(c, above, amber) > 30, slot == 2);
    }
  }
  camera.SetPosition(close_by.x, close_by.y, close_by.z);
  for (int slot = 1; slot <= 5; ++slot) {
    const Vector4& p = were[size_t(slot - 1)];
    game.battle.ModelOf(slot)->SetPosition(p.x, p.y, p.z);
  }
  game.SetMenuVisible(menu_shown);
}

TEST(RenderTest, KillTextsClockAndTitleTextAtTheirPlaces) {
  Game& game = Running().GetGame();
  const FontAtlas& font = Running().GetRenderer().Font();
  const Capture c = Frame();
  for (const HudText* t : {game.hud.pilots[0].kills, game.hud.pilots[1].kills, game.hud.clock}) {
    const PixelRect r = HudTextRect(*t, font);
    EXPECT_GT(Count(c, r, kRed), 15) << t->Name() << " " << t->text;
  }
  // The clock text rests on its y: nothing red hangs below it.
  const PixelRect clock = HudTextRect(*game.hud.clock, font);
  EXPECT_EQ(Count(c, {clock.x, clock.y + clock.h + 2, clock.w, clock.h}, kRed), 0);
  EXPECT_GT(Count(c, HudTextRect(*game.hud.winner, font), kYellow), 50);
}

TEST(RenderTest, GridAsteroidsLitAndShipsShow) {
  Game& game = Running().GetGame();
  Capture lit = Frame();
  EXPECT_GT(Count(lit, {0, 0, kWidth, kHeight}, kGreen), kWidth * kHeight / 100);

  // Asteroid centres on screen, away from the HUD rows and the menu column.
  std::vector<glm::vec2> rocks;
  for (int32_t i = 0; i < game.battle.asteroids.count; ++i) {
    const glm::vec2 p = OnScreen(*game.battle.asteroids.ProxyOf(static_cast<size_t>(i)));
    if (p.x > 20 && p.x < kWidth - 20 && p.y > 130 && p.y < kHeight - 20 && std::abs(p.x - kWidth / 2) > 260)
      rocks.push_back(p);
  }
  ASSERT_GE(rocks.size(), 5u);
  int grey = 0;
  for (glm::vec2 p : rocks) {
    const uint8_t* px = lit.At(int(p.x), int(p.y));
    grey += std::abs(px[0] - px[1]) < 40 && std::abs(px[1] - px[2]) < 40 && px[0] > 40 ? 1 : 0;
  }
  EXPECT_GE(grey * 10, int(rocks.size()) * 7);

  // The lights make the asteroids brighter than the ambient light alone.
  Node* lights[] = {game.arena->FindNode("Light01"), game.arena->FindNode("GLLightSource1")};
  for (Node* l : lights) l->visible = false;
  const Capture ambient = Frame();
  for (Node* l : lights) l->visible = true;
  float lit_sum = 0, ambient_sum = 0;
  for (glm::vec2 p : rocks) {
    lit_sum += Brightness(lit, p);
    ambient_sum += Brightness(ambient, p);
  }
  EXPECT_GT(lit_sum, ambient_sum * 1.5f);

  // Each pilot's ship changes the picture around its place, with the camera
  // over the two ships as the frames would bring it.
  const Vector4 mid = (game.battle.ModelOf(1)->AbsolutePosition() + game.battle.ModelOf(2)->AbsolutePosition()) * 0.5f;
  game.battle.scene.camera_target->SetPosition(mid);
  game.battle.scene.camera->SetPosition(2, 11, 1);
  for (int n : {1, 2}) {
    FreeFormNode& ship = *game.battle.ModelOf(n);
    const glm::vec2 at = OnScreen(ship);
    ASSERT_TRUE(at.x > 30 && at.x < kWidth - 30 && at.y > 30 && at.y < kHeight - 30) << "ship " << n;
    ship.visible = false;
    const Capture without = Frame();
    ship.visible = true;
    const Capture with = Frame();
    int changed = 0;
    for (int y = int(at.y) - 25; y <= int(at.y) + 25; ++y)
      for (int x = int(at.x) - 25; x <= int(at.x) + 25; ++x)
        changed += std::memcmp(with.At(x, y), without.At(x, y), 3) != 0 ? 1 : 0;
    EXPECT_GT(changed, 50) << "ship " << n;
  }
}

// The star field and the grid drawn in one pass look as when each plane has
// its own: the one pass rounds once where the two round twice, so colours
// may differ by a step, rarely by two or three, never more.
void ExpectFloorSameInOnePass() {
  Renderer& renderer = Running().GetRenderer();
  const Capture one_pass = Frame();
  ASSERT_TRUE(renderer.DrewStackedFloor());
  renderer.AllowStackedFloor(false);
  const Capture apart = Frame();
  renderer.AllowStackedFloor(true);
  ASSERT_FALSE(renderer.DrewStackedFloor());
  int more_than_a_step = 0;
  for (size_t i = 0; i < apart.rgb.size(); ++i) {
    const int step = std::abs(one_pass.rgb[i] - apart.rgb[i]);
    ASSERT_LE(step, 3) << "pixel " << i / 3 % kWidth << ", " << i / 3 / kWidth;
    more_than_a_step += step > 1 ? 1 : 0;
  }
  EXPECT_LT(more_than_a_step, int(apart.rgb.size() / 10000));
}

TEST(RenderTest, FloorInOnePassLooksTheSame) {
  Game& game = Running().GetGame();
  ExpectFloorSameInOnePass();

  // An asteroid sunk between the planes, under the camera: the grid still
  // goes over it.
  Vector4& rock = game.battle.asteroids.rocks[0].pose.position;
  const Vector4 at = rock, cam = game.battle.scene.camera_target->AbsolutePosition();
  rock = MakePoint(cam.x, -6, cam.z);
  game.battle.Present();
  ExpectFloorSameInOnePass();
  // Below the star field it would hide behind it: each plane gets its own
  // pass again.
  rock = MakePoint(cam.x, -16, cam.z);
  game.battle.Present();
  Frame();
  EXPECT_FALSE(Running().GetRenderer().DrewStackedFloor());
  rock = at;
  game.battle.Present();

  // A sprite half below the grid, beside the camera: the grid hides its
  // lower half.
  auto& sprite = *game.arena->scene->AddNewChild<SpriteNode>("below the grid");
  sprite.SetPosition(cam.x + 1, -1.5f, cam.z);
  sprite.width = sprite.height = 2;
  ExpectFloorSameInOnePass();
  sprite.visible = false;

  // Drawn far back from the ships, the camera sees past the star field's
  // edge.
  const Vector4 offset = game.battle.scene.camera->Position();
  game.battle.scene.camera->SetPosition(40, 100, 40);
  ExpectFloorSameInOnePass();
  game.battle.scene.camera->SetPosition(offset);
}

// The floor grid worked out in the shader looks as its texture does, seen
// from close by (magnified), as in play, from far above and at a slant:
// where a 2x2 block sits right at a mipmap level's border the shader may
// pick the other level for some of its pixels (it takes each row's and
// column's own footprint, the sampler the block's first), which leaves
// single pixels on a line a few shades off; everything else stays within a
// step or two.
TEST(RenderTest, LineGridLooksAsItsTexture) {
  Game& game = Running().GetGame();
  Renderer& renderer = Running().GetRenderer();
  CameraNode& camera = *game.battle.scene.camera;
  const Vector4 offset = camera.Position();
  for (const Vector4& at : {MakePoint(2, 3, 1), MakePoint(2, 11, 1), MakePoint(10, 60, 30),
                            MakePoint(30, 5, 30), MakePoint(1, 150, 2)}) {
    camera.SetPosition(at);
    const Capture worked_out = Frame();
    renderer.AllowLineGrids(false);
    const Capture looked_up = Frame();
    renderer.AllowLineGrids(true);
    const PictureDifference d = Compare(worked_out, looked_up);
    EXPECT_LE(d.mean, 0.5) << "camera at " << at.x << ", " << at.y << ", " << at.z;
    EXPECT_LE(d.ShareAbove(8), 0.0005) << "camera at " << at.x << ", " << at.y << ", " << at.z;
  }
  camera.SetPosition(offset);
}

TEST(RenderTest, HudSpriteWithoutWidthOrHeightDrawsNothing) {
  HudSprite& life = *Running().GetGame().hud.pilots[0].ammo;  // a gauge without children
  const float width = life.width;
  life.visible = false;
  const Capture hidden = Frame();
  life.visible = true;
  for (float w : {0.0f, -40.0f}) {
    life.width = w;
    EXPECT_EQ(Frame().rgb, hidden.rgb) << "width " << w;
  }
  life.width = width;
  EXPECT_NE(Frame().rgb, hidden.rgb);
}

// Last: a fight with both projectile pools busy raises no GL error.
TEST(RenderTest, FightDrawsWithoutGlErrors) {
  Game& game = Running().GetGame();
  game.SetMenuVisible(false);
  game.ShipToSetUp(1).bot_active = game.ShipToSetUp(2).bot_active = true;
  const Uint64 end = SDL_GetTicks64() + 2500;
  while (SDL_GetTicks64() < end) Running().Turn(false);
  EXPECT_GT(Running().FramesDrawn(), 20);
  EXPECT_EQ(Running().Window().GlErrors().error_count, 0) << Running().Window().GlErrors().last_error;
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Motion drawn between ticks, seen through pilot 1's marker: a ship that
// moved since the kept transforms is drawn that share of the way, one that
// jumped is drawn where it is, and at the whole share the picture is the
// one drawn without blending, pixel for pixel.
TEST(RenderTest, MotionIsDrawnBetweenTicks) {
  Program& program = Running();
  Game& game = program.GetGame();
  MotionBlend& motion = program.Motion();
  const bool menu_shown = game.menu->visible;
  game.SetMenuVisible(false);
  Node& ship = *game.battle.ModelOf(1);
  const Vector4 kept_place = ship.Position();
  // In the middle of the view.
  const Vector4 target = game.battle.scene.camera_target->AbsolutePosition();
  const Vector4 was = MakePoint(target.x - 1, 0, target.z);
  ship.SetPosition(was);
  const PixelTest light_blue = [](const uint8_t* p) { return p[2] > 180 && p[1] > 150 && p[0] < 140; };
  // The middle of the marker's pixels near the ship.
  const auto marker_at = [&](const Capture& c, glm::vec2 near) {
    glm::vec2 sum{0};
    int n = 0;
    for (int y = std::max(0, int(near.y) - 80); y < std::min(kHeight, int(near.y) + 20); ++y)
      for (int x = std::max(0, int(near.x) - 60); x < std::min(kWidth, int(near.x) + 60); ++x)
        if (light_blue(c.At(x, y))) {
          sum += glm::vec2(x, y);
          ++n;
        }
    EXPECT_GT(n, 30);
    return n ? sum / float(n) : glm::vec2(-1000);
  };
  struct Case {
    const char* what;
    float moved;  // scene units along x since the kept transforms
    double share;
    float drawn;  // share of the way the marker is drawn
  };
  const Case cases[] = {
      {"a quarter of a tick", 0.8f, 0.25, 0.25f},
      {"half a tick", 0.8f, 0.5, 0.5f},
      {"a jump", 1.5f, 0.5, 1},
  };
  motion.Forget();
  const glm::vec2 from = marker_at(Frame(), OnScreen(ship));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ship.SetPosition(was);
    motion.Capture(*game.arena->scene);
    ship.SetPosition(was.x + c.moved, was.y, was.z);
    motion.SetShare(1);
    const Capture whole = Frame();
    const glm::vec2 to = marker_at(whole, OnScreen(ship));
    ASSERT_GT(glm::length(to - from), 10);
    motion.SetShare(c.share);
    const glm::vec2 expected = from + (to - from) * c.drawn;
    const glm::vec2 drawn = marker_at(Frame(), expected);
    EXPECT_NEAR(drawn.x, expected.x, 1.5f);
    EXPECT_NEAR(drawn.y, expected.y, 1.5f);
    motion.Forget();
    EXPECT_TRUE(whole.rgb == Frame().rgb);
  }
  ship.SetPosition(kept_place);
  game.SetMenuVisible(menu_shown);
}

}  // namespace
}  // namespace zv
