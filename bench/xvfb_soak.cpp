// xvfb_soak [SECONDS]: the real program's loop (window, renderer, sound,
// timers, frames) with the full build's bots and both pilots' ships under
// the bot pilot fighting for a long stretch, with GL debug output on. Prints
// resident memory once a minute; fails on a GL error or on memory that keeps
// growing after the first minute. Run under a virtual display from the folder
// that holds 3dModels (scripts/xvfb-soak.sh).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "render/gl_debug.h"
#include "programs/program.h"

namespace {

double Seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

long ResidentKiB() {
  long total = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &total, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 600;
  zv::ProgramOptions options;
  options.fullscreen = false;
  options.width = 1280;
  options.height = 720;
  options.gl_debug = true;
  zv::Program program(options);
  program.Window().Show();

  zv::Game& game = program.GetGame();
  game.SetMenuVisible(false);
  const double start = Seconds();
  double next_report = start + 60;
  long first_minute_kib = 0, last_kib = 0;
  while (Seconds() - start < seconds) {
    // Re-created pilots' ships come back with the bot pilot on in the full
    // build; keep both pilots' ships bot-driven all the same.
    game.ShipToSetUp(1).bot_active = game.ShipToSetUp(2).bot_active = true;
    if (!program.Turn(false)) {
      std::fprintf(stderr, "xvfb_soak: the window closed\n");
      return 1;
    }
    if (Seconds() >= next_report) {
      last_kib = ResidentKiB();
      if (first_minute_kib == 0) first_minute_kib = last_kib;
      std::printf("%4.0f s: %ld frames drawn, %ld KiB resident, kills %d:%d\n", Seconds() - start,
                  program.FramesDrawn(), last_kib, game.battle.kills[0], game.battle.kills[1]);
      std::fflush(stdout);
      next_report += 60;
    }
  }
  const zv::GlDebugLog& gl_log = program.Window().GlErrors();
  const int gl_errors = gl_log.error_count;
  std::printf("xvfb_soak: %.0f s, %ld frames drawn, %d GL errors%s%s, resident %ld -> %ld KiB\n", seconds,
              program.FramesDrawn(), gl_errors, gl_errors ? ", last: " : "",
              gl_errors ? gl_log.last_error.c_str() : "", first_minute_kib, last_kib);
  const bool memory_flat = first_minute_kib == 0 || last_kib <= first_minute_kib + 8 * 1024;
  return gl_errors == 0 && memory_flat ? 0 : 1;
}
