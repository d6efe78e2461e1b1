// The renderer's pictures of three fixed scenes (the start screen, a fight,
// the fight seen from far above) compared with reference pictures of the
// same scenes in docs/reference-pictures (*-before.png), drawn by the
// renderer that still looked the floor grid and the star field up in their
// mipmapped textures; the scene drawn at half the window's size and scaled
// up compared with the same references, and the HUD and menu drawn over it
// at full size. The scenes are made with frames of fixed length from
// a fresh start, so the game draws the same arena in every run; each
// capture is also written to pictures/ in the working folder for a person
// to look at (docs/reference-pictures/*-after.png are those).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "picture_difference.h"
#include "render/frame_capture.h"
#include "assets/picture.h"
#include "programs/program.h"

namespace zv {
namespace {

constexpr int kWidth = 640, kHeight = 360;
// The tolerance, in steps of 1/255 of a channel: a mean difference of at
// most half a step, and at most one pixel in 2000 with a channel more than
// 8 steps away. The renderer the references come from drew these scenes
// the same in every run. The grid worked out in the shader (line_grid.h)
// differs from its texture by under a fifth of a step on average, with a
// handful of pixels of a picture more than 8 steps off: single pixels on a
// line where a 2x2 block sits on a mipmap level's border. The margin leaves room for
// another processor's rounding; a grid drawn a mipmap level off, a missing
// grid or star field exceed both bounds many times over.
constexpr double kMeanBound = 0.5;
constexpr int kPixelBound = 8;
constexpr double kShareAbove = 0.0005;
// At scene scale 0.5 every line of the grid and every edge is drawn at half
// the size and blurred by the scaling up: most pixels stay within a few
// steps, edges and the fine grid seen at a slant differ by many. Measured:
// a mean of 2.5 to 12.4 steps and 0.4 % to 7.9 % of the pixels more than
// 32 steps off (the fight the most, for its slanted grid). The wider
// bounds below leave room for another processor's rounding; a scene left
// small in a corner of the window, or not scaled up at all, exceeds them
// several times over (the window is filled with magenta before each such
// picture).
constexpr double kHalfMeanBound = 16;
constexpr int kHalfPixelBound = 32;
constexpr double kHalfShareAbove = 0.11;

// The program's loop at 60 frames a second, without its clock: the menu poll
// every sixth frame and the respawn every 180th, as their intervals say.
void RunSeconds(Game& game, int seconds) {
  for (int frame = 1; frame <= seconds * 60; ++frame) {
    if (frame % 6 == 0) game.FireTimer(TimerId::MenuPoll);
    if (frame % 180 == 0) game.FireTimer(TimerId::Respawn);
    game.RunFrame(1.0 / 60);
  }
}

struct Scene {
  const char* name;
  std::function<void(Game&)> make;  // from the previous scene's state
};

const Scene kScenes[] = {
    {"start-screen", [](Game& game) { RunSeconds(game, 1); }},
    {"fight",
     [](Game& game) {
       game.SetMenuVisible(false);
       game.ShipToSetUp(1).bot_active = game.ShipToSetUp(2).bot_active = true;
       RunSeconds(game, 6);
     }},
    {"zoomed-out", [](Game& game) { game.battle.scene.camera->SetPosition(20, 150, 70); }},
};

// The reference picture as top-down RGB rows, like a capture.
Capture ReadReference(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  Capture c;
  if (bytes.empty()) return c;
  const Picture p = DecodePicture(bytes, path.string());
  c.width = p.width;
  c.height = p.height;
  c.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      std::copy_n(&p.rgba[(static_cast<size_t>(p.height - 1 - y) * p.width + x) * 4], 3,
                  &c.rgb[(static_cast<size_t>(y) * p.width + x) * 3]);
  return c;
}

// Copies the reference's pixels under the menu's entries into `c`; and,
// as the menu now fits the room the HUD leaves where the references had it
// at its own size, under its title picture at both places.
void LeaveOutMenu(Program& program, const Capture& reference, Capture& c) {
  const GameMenu& menu = *program.GetGame().menu;
  const FontAtlas& font = program.GetRenderer().Font();
  MenuLayout natural, fitted;
  LayoutMenu(menu, font, natural);
  LayoutMenu(menu, font, RoomForMenu(c.width, c.height, font), fitted);
  std::vector<PixelRect> left_out = {natural.title, fitted.title};
  for (const MenuLayout* layout : {&natural, &fitted})
    left_out.insert(left_out.end(), layout->entries.begin(), layout->entries.end());
  const int outline = 3;
  for (const PixelRect& r : left_out)
    for (int y = std::max(0, int(r.y) - outline); y < std::min(c.height, int(r.y + r.h) + outline); ++y)
      for (int x = std::max(0, int(r.x) - outline); x < std::min(c.width, int(r.x + r.w) + outline); ++x)
        std::copy_n(reference.At(x, y), 3, &c.rgb[(static_cast<size_t>(y) * c.width + x) * 3]);
}

TEST(ReferencePicturesTest, FixedScenesLookAsInTheReferences) {
  ProgramOptions options;
  options.fullscreen = false;
  options.width = kWidth;
  options.height = kHeight;
  options.gl_debug = true;
  options.pilot_markers = false;  // drawn since the references were made
  Program program(options);
  program.Window().Show();
  // The game has placed its menu for the window's first size: the screen's
  // (the test's virtual display is the pictures' size).
  ASSERT_TRUE(program.GetGame().client_width == kWidth && program.GetGame().client_height == kHeight)
      << "the game's window is " << program.GetGame().client_width << "x" << program.GetGame().client_height;
  std::filesystem::create_directories("pictures");
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    scene.make(program.GetGame());
    program.Draw();
    const Capture now = CaptureFrame(kWidth, kHeight);
    program.Present();
    const std::string written = std::string("pictures/") + scene.name + ".png";
    ASSERT_TRUE(WritePng(now, written));

    const std::string reference_file = std::string(scene.name) + "-before.png";
    const Capture reference =
        ReadReference(std::filesystem::path(ZORVANE_REFERENCE_PICTURES) / reference_file);
    ASSERT_TRUE(reference.width == kWidth && reference.height == kHeight) << "cannot read " << reference_file;
    // The menu's entries have an outline since the references were made,
    // and the menu moved: where it is and was is left out (platform_render
    // and platform_window_* check it).
    Capture compared = now;
    if (program.GetGame().menu->visible) LeaveOutMenu(program, reference, compared);
    const PictureDifference d = Compare(reference, compared);
    EXPECT_LE(d.mean, kMeanBound) << "this run's picture is " << written;
    EXPECT_LE(d.ShareAbove(kPixelBound), kShareAbove) << "this run's picture is " << written;

    // The window filled with magenta first: what the scaled-up scene fails
    // to cover shows.
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    program.GetRenderer().SetSceneScale(0.5f);
    program.Draw();
    Capture half = CaptureFrame(kWidth, kHeight);
    program.Present();
    program.GetRenderer().SetSceneScale(1);
    const std::string written_half = std::string("pictures/") + scene.name + "-half-scale.png";
    ASSERT_TRUE(WritePng(half, written_half));
    if (program.GetGame().menu->visible) LeaveOutMenu(program, reference, half);
    const PictureDifference h = Compare(reference, half);
    std::printf("%s at scene scale 0.5: mean %.3f steps, %.5f of the pixels more than %d steps off\n", scene.name,
                h.mean, h.ShareAbove(kHalfPixelBound), kHalfPixelBound);
    EXPECT_LE(h.mean, kHalfMeanBound) << "this run's picture is " << written_half;
    EXPECT_LE(h.ShareAbove(kHalfPixelBound), kHalfShareAbove) << "this run's picture is " << written_half;
  }
  // Seen from so far that the whole arena lies beyond the view, the picture
  // is the HUD and the menu alone: at scene scale 0.5 they are the same to
  // the pixel as at 1, drawn at the window's full size.
  Game& game = program.GetGame();
  game.battle.scene.camera->SetPosition(0, 1e6f, 0);
  game.SetMenuVisible(true);
  std::vector<Capture> pictures;
  for (const float scale : {1.0f, 0.5f}) {
    program.GetRenderer().SetSceneScale(scale);
    program.Draw();
    pictures.push_back(CaptureFrame(kWidth, kHeight));
    program.Present();
  }
  program.GetRenderer().SetSceneScale(1);
  const long lit = std::count_if(pictures[0].rgb.begin(), pictures[0].rgb.end(), [](uint8_t c) { return c > 100; });
  EXPECT_GT(lit, 2000) << "no HUD or menu drawn";
  EXPECT_TRUE(pictures[0].rgb == pictures[1].rgb) << "the HUD or menu changes with the scene scale";
  EXPECT_EQ(program.Window().GlErrors().error_count, 0) << program.Window().GlErrors().last_error;
}

}  // namespace
}  // namespace zv
