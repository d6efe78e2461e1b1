// bench_render WIDTH HEIGHT: the real renderer on a busy arena (five bot
// pilots fighting, both projectile pools busy) beside a bare clear-and-swap
// loop in the same window, and the start-up time to the first drawn frame.
// Run under a virtual display as large as the window, from the folder that
// holds 3dModels (bench/run_render_bench.sh does both sizes).
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

#include "programs/program.h"

namespace {

double Seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

int VisibleSprites(const zv::Node& node) {
  int n = node.Kind() == zv::NodeKind::Sprite && node.visible ? 1 : 0;
  for (int i = 0; i < node.Count(); ++i) n += VisibleSprites(*node.Child(i));
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_render WIDTH HEIGHT\n");
    return 2;
  }
  const double start = Seconds();
  zv::ProgramOptions options;
  options.fullscreen = false;
  options.width = std::atoi(argv[1]);
  options.height = std::atoi(argv[2]);
  zv::Program program(options);
  program.Window().Show();
  program.Turn(false);
  glFinish();
  const double first_frame = Seconds() - start;

  // Bare loop: clear and swap only (depth and stencil together, as a frame
  // clears them).
  long bare = 0;
  const double bare_start = Seconds();
  while (Seconds() - bare_start < 2.0) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    program.Window().Swap();
    ++bare;
  }
  const double bare_fps = double(bare) / (Seconds() - bare_start);

  // Five bots fight; measure after the pools have filled.
  zv::Game& game = program.GetGame();
  game.menu->visible = false;
  game.battle.ship(1).bot_active = game.battle.ship(2).bot_active = true;
  const double warm_up = Seconds();
  while (Seconds() - warm_up < 4.0) program.Turn(false);
  const long frames_before = program.FramesDrawn();
  const double measure = Seconds();
  while (Seconds() - measure < 5.0) program.Turn(false);
  const double arena_fps = double(program.FramesDrawn() - frames_before) / (Seconds() - measure);

  // The same arena drawn without running frames: the renderer's own share.
  long drawn = 0;
  const double draw_start = Seconds();
  while (Seconds() - draw_start < 2.0) {
    program.Draw();
    program.Present();
    ++drawn;
  }
  const double draw_fps = double(drawn) / (Seconds() - draw_start);

  std::printf("%dx%d: arena %.1f fps (%d sprites, %d draw calls), drawing alone %.1f fps, "
              "bare clear-and-swap %.1f fps, start-up to first frame %.3f s\n",
              options.width, options.height, arena_fps, VisibleSprites(*game.arena->scene),
              program.GetRenderer().DrawCalls(), draw_fps, bare_fps, first_frame);
  return 0;
}
