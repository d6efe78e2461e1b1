// zorvane-screenshots OUTPUT_FOLDER: renders the pictures of the docs with
// the game's own renderer at 1280 x 720 (run under a virtual display from
// the folder that holds 3dModels): the start screen, a fight, the winner
// text and a contact sheet of the five ships and the two asteroid meshes.
#include <cstdio>
#include <string>

#include "asteroids/asteroid_field.h"
#include "platform/frame_capture.h"
#include "platform/program.h"
#include "ships/Mod_Spy.h"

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
  zv::TForm1& form = program.Form();
  for (const char* name : {"HUD1", "Hud2", "GLGameMenu1", "WinText", "DCMain"})
    form.arena->FindNode(name)->visible = false;
  form.GLCadencer1->SetEnabled(false, 0);
  for (int type = 1; type <= 5; ++type) {
    zv::SpyShips[type].Create_Player1(zv::MakePoint(static_cast<float>(type - 3) * 2.8f, 0, 0), type, type);
    zv::SpyShips[type].Model_->Roll(180);
  }
  for (zv::FreeFormProxy* rock : zv::Asteroids)
    if (rock) rock->visible = false;
  zv::Asteroids[0]->visible = zv::Asteroids[1]->visible = true;
  zv::Asteroids[0]->master = zv::Asteroid1;
  zv::Asteroids[0]->SetPosition(-2.0f, 0, 3.0f);
  zv::Asteroids[1]->master = zv::Asteroid2;
  zv::Asteroids[1]->SetPosition(2.0f, 0, 3.0f);
  form.cam->SetPosition(0, 0, 1.4f);
  form.GLCamera1->SetPosition(0, 5.0f, 1.2f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zorvane-screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string out = argv[1];
  zv::ProgramOptions options;
  options.width = kWidth;
  options.height = kHeight;
  zv::Program program(options);
  program.Window().Show();

  RunFor(program, 0.5);
  Save(program, out + "/start-screen.png");

  // Bots fly both pilots' ships.
  program.Form().GLGameMenu1->visible = false;
  zv::SpyShips[1].AI_Active = zv::SpyShips[2].AI_Active = true;
  RunFor(program, 5);
  Save(program, out + "/fight.png");

  program.Form().GLHUDText1->Tag = 3;
  program.Form().GLHUDText2->Tag = 1;
  program.Form().Timer3Timer();
  program.Turn(false);
  Save(program, out + "/winner.png");

  ContactSheet(program);
  Save(program, out + "/contact-sheet.png");
  return 0;
}
