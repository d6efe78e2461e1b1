// zorvane-screenshots OUTPUT_FOLDER: renders the pictures of the docs with
// the game's own renderer at 1280 x 720 (run under a virtual display from
// the folder that holds 3dModels): the start screen, a fight, that fight
// from higher up with the pilots' markers, the menu over it and seen from
// far above, the controls and options screens and a replay's timeline over
// the fight, the winner text and a contact sheet of
// the five ships and the two asteroid meshes.
#include <cstdio>
#include <string>

#include "render/frame_capture.h"
#include "programs/program.h"
#include "programs/settings_screens.h"
#include "render/panel_screen.h"
#include "render/replay_timeline.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

void Save(zv::Program& program, const std::string& path) {
  program.Draw();
  const zv::Capture c = zv::CaptureFrame(kWidth, kHeight);
  program.Present();
  if (!zv::WritePng(c, path, 2)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

// Runs the event loop for `seconds` of wall time.
void RunFor(zv::Program& program, double seconds) {
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  while (SDL_GetTicks64() < end && program.Turn(false)) {
  }
}

// The five ship types in a row and one asteroid of each mesh, on black.
void ContactSheet(zv::Program& program) {
  zv::Game& game = program.GetGame();
  for (const char* name : {"HUD1", "Hud2", "GLGameMenu1", "WinText", "DCMain"})
    game.arena->FindNode(name)->visible = false;
  game.StopFrames();
  for (int type = 1; type <= 5; ++type) {
    game.battle.ship(type).Create(game.battle, zv::MakePoint(static_cast<float>(type - 3) * 2.8f, 0, 0), type, type);
    game.battle.ship(type).pose.Roll(180);
  }
  // The first two asteroids only, one drawn with each mesh.
  zv::AsteroidField& field = game.battle.asteroids;
  field.count = 2;
  field.rocks[0].near = 0;
  field.rocks[0].pose.position = zv::MakePoint(-2.0f, 0, 3.0f);
  field.rocks[1].near = 1;
  field.rocks[1].pose.position = zv::MakePoint(2.0f, 0, 3.0f);
  game.battle.Present();
  game.battle.scene.camera_target->SetPosition(0, 0, 1.4f);
  game.battle.scene.camera->SetPosition(0, 5.0f, 1.2f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zorvane-screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string out = argv[1];
  zv::ProgramOptions options;
  options.fullscreen = false;
  options.width = kWidth;
  options.height = kHeight;
  zv::Program program(options);
  program.Window().Show();

  RunFor(program, 0.5);
  Save(program, out + "/start-screen.png");

  // Bots fly both pilots' ships.
  zv::Game& game = program.GetGame();
  game.SetMenuVisible(false);
  game.ShipToSetUp(1).bot_active = game.ShipToSetUp(2).bot_active = true;
  RunFor(program, 5);
  Save(program, out + "/fight.png");

  // The same fight from higher up, the pilots' markers over all five
  // ships; then the menu over the fight, and over the arena from far above
  // (the arena stands still under it).
  zv::CameraNode& camera = *game.battle.scene.camera;
  const auto all_flying = [&game] {
    for (int n = 1; n <= zv::Battle::kSlots; ++n)
      if (game.battle.ship(n).wrecked) return false;
    return true;
  };
  for (int step = 0; step < 100 && !all_flying(); ++step) RunFor(program, 0.1);
  const zv::Vector4 close_by = camera.Position();
  game.StopFrames();
  camera.SetPosition(close_by.x * 2.5f, close_by.y * 2.5f, close_by.z * 2.5f);
  Save(program, out + "/pilot-markers.png");
  camera.SetPosition(close_by.x, close_by.y, close_by.z);
  game.SetMenuVisible(true);
  Save(program, out + "/menu-in-fight.png");
  camera.SetPosition(20, 150, 70);
  Save(program, out + "/menu-zoomed-out.png");
  camera.SetPosition(close_by.x, close_by.y, close_by.z);
  game.SetMenuVisible(false);

  // The program's screens over the fight: the controls, the options with
  // the match length chosen, and a replay's timeline, paused.
  const zv::Settings settings;
  zv::OptionsScreen options_screen(settings, false);
  for (int row = 0; row < 16; ++row) options_screen.Press(zv::ScreenKey::Down);
  for (const auto& [screen, name] : {std::pair{zv::ControlsScreen(settings), "/controls.png"},
                                     std::pair{options_screen.Screen(), "/options.png"}}) {
    program.add_overlay = [&program, &screen](zv::Overlay& o, int w, int h) {
      zv::AddPanelScreen(o, program.GetRenderer().Font(), screen, w, h);
      return 0.0f;
    };
    Save(program, out + name);
  }
  program.add_overlay = [&program](zv::Overlay& o, int w, int h) {
    return zv::AddReplayTimeline(o, program.GetRenderer().Font(), {83, 212, "paused"}, w, h);
  };
  Save(program, out + "/replay-timeline.png");
  program.add_overlay = nullptr;

  game.SetKills(3, 1);
  game.FireTimer(zv::TimerId::MatchEnd);
  program.Turn(false);
  Save(program, out + "/winner.png");

  ContactSheet(program);
  Save(program, out + "/contact-sheet.png");
  return 0;
}
