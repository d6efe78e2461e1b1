// bench_render [WIDTHxHEIGHT ...]: the real renderer at each window size
// (1280x720, 1920x1080 and 3840x2160 unless sizes are given), one after the other in
// one run, under a virtual display at least as large as the largest window,
// from the folder that holds 3dModels (bench/run_render_bench.sh does that).
// For each size it prints:
// - busy arena: frames per second of the real loop (events, timers, game
//   logic, drawing, swap) with five bot pilots fighting;
// - drawing alone: the same arena drawn and swapped without running frames;
// - bare clear-and-swap: the floor any frame stands on, in the same window;
// - renderer CPU: the drawing thread's CPU time inside Renderer::Draw per
//   frame (scene walk, culling, batching, uniform and buffer updates, and the
//   driver's vertex work, which a software rasteriser does on that thread;
//   the pixels are shaded later, on the rasteriser's own threads);
// - the CPU time of all the program's threads per frame drawn alone, which
//   other work on a shared machine sways far less than frames per second;
// - auto: the busy arena again with the scene scale chosen by the frames'
//   work (after eight seconds to settle), and the mean scene scale of the
//   frames measured;
// - each pass of the drawing alone, finished on its own (the driver made to
//   complete it before the next begins), in milliseconds per frame: where a
//   frame's time goes. Their sum is more than a frame, whose passes overlap.
// - motion at 45, 60 and 144 frames a second drawn: how evenly a ship
//   flying at a steady speed moves on the screen from one drawn frame to the
//   next, with motion drawn between ticks and with the newest tick drawn
//   (the game ticks 60 times a second whatever the drawing rate). The
//   figure is the spread of the on-screen steps about their local mean
//   (over 0.2 s, so that the camera's slow drift does not count), as a
//   percentage: 0 is perfectly even.
// The arena is brought to the same state in every run (a fixed number of
// frames of fixed length) before the drawing-alone figure is taken, so that
// runs of two builds draw the same picture.
//
// bench_render --count-instructions WIDTHxHEIGHT, run under valgrind's
// callgrind with instrumentation off at the start (see
// bench/count_render_instructions.sh), draws that same arena three times
// and has callgrind write its count after each pass, whatever the machine's
// load: a figure that does not swing as times do on a shared machine.
#include <epoxy/gl.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/camera_view.h"
#include "programs/program.h"
#include "render/motion_blend.h"

namespace {

double Seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int VisibleSprites(const zv::Node& node) {
  int n = node.Kind() == zv::NodeKind::Sprite && node.visible ? 1 : 0;
  for (int i = 0; i < node.Count(); ++i) n += VisibleSprites(*node.Child(i));
  return n;
}

std::string LoadAverage() {
  double one = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &one) != 1) one = 0;
    std::fclose(f);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", one);
  return text;
}

struct Size {
  int width, height;
};

// Milliseconds per frame of each pass, in the order they come.
using PassTimes = std::vector<std::pair<std::string, double>>;

// Each pass of `seconds` of frames, drawn alone or (`busy`) as the real
// loop makes them; "the rest" is the swap and, in the loop, its events and
// game logic.
PassTimes TimePasses(zv::Program& program, double seconds, bool busy) {
  PassTimes times;
  double last = 0;
  const auto add = [&](const char* pass) {
    glFinish();
    const double now = Seconds();
    auto it = std::find_if(times.begin(), times.end(), [&](const auto& t) { return t.first == pass; });
    if (it == times.end()) it = times.insert(times.end(), {pass, 0.0});
    it->second += now - last;
    last = now;
  };
  program.GetRenderer().pass_done = add;
  long frames = 0;
  const double start = Seconds();
  while (Seconds() - start < seconds) {
    glFinish();
    last = Seconds();
    if (busy) {
      program.Turn(false);
    } else {
      program.Draw();
      program.Present();
    }
    add("the rest");
    ++frames;
  }
  program.GetRenderer().pass_done = nullptr;
  for (auto& t : times) t.second = t.second / double(frames) * 1e3;
  return times;
}

// The program with its window shown at `size`, or exits.
std::unique_ptr<zv::Program> OpenWindow(Size size) {
  zv::ProgramOptions options;
  options.fullscreen = false;
  options.width = size.width;
  options.height = size.height;
  auto program = std::make_unique<zv::Program>(options);
  program->Window().Show();
  // A busy virtual display may take a while to give the window its size;
  // figures for a smaller drawable would mean nothing.
  int width = 0, height = 0;
  for (const double shown = Seconds(); Seconds() - shown < 5.0; SDL_Delay(10)) {
    SDL_PumpEvents();
    program->Window().Size(width, height);
    if (width == size.width && height == size.height) break;
  }
  if (width != size.width || height != size.height) {
    std::fprintf(stderr, "bench_render: the window is %dx%d, not %dx%d\n", width, height, size.width,
                 size.height);
    std::exit(1);
  }
  program->HandleEvents();  // the game learns the new size
  return program;
}

// Five bots fight: four seconds of 60 frames each, the same in every run,
// so that both projectile pools are busy.
void BringToFixedState(zv::Game& game) {
  game.SetMenuVisible(false);
  game.ShipToSetUp(1).bot_active = game.ShipToSetUp(2).bot_active = true;
  for (int i = 0; i < 240; ++i) game.RunFrame(1.0 / 60);
}

// Ships 1 and 2 fly side by side at a steady speed, the others stand still
// (so that the camera, which follows them all, glides), while the game
// ticks at 60 a second and pictures are drawn at `fps`: the spread of ship
// 1's on-screen steps, in percent of their local mean, with motion drawn
// between ticks (`smooth`) or the newest tick drawn.
double StepVariation(zv::Game& game, Size size, double fps, bool smooth) {
  zv::MotionBlend blend;
  const auto fly = [&game] {
    for (int n = 1; n <= zv::Battle::kSlots; ++n) {
      zv::Ship& s = game.ShipToSetUp(n);
      s.bot_active = false;
      s.turn_rate = 0;
      s.velocity = n <= 2 ? zv::MakeVector(0.05f, 0, 0.03f) : zv::Vector4{};
    }
  };
  const zv::CameraNode& camera = *game.battle.scene.camera;
  const glm::mat4 projection = zv::CameraProjectionMatrix(camera, size.width, size.height);
  const auto on_screen = [&] {
    const zv::Vector4 target = blend.DrawnPosition(*camera.target);
    const glm::mat4 view = zv::CameraViewMatrix(zv::CameraBasisOf(blend.DrawnPosition(camera), &target));
    const zv::Vector4 p = blend.DrawnPosition(*game.battle.ModelOf(1));
    const glm::vec4 clip = projection * view * glm::vec4(p.x, p.y, p.z, 1);
    return glm::vec2(clip.x, clip.y) / clip.w * glm::vec2(size.width, size.height) * 0.5f;
  };
  constexpr double kTick = 1.0 / 60;
  constexpr int kFrames = 240;
  long ticks = 0;
  std::vector<double> steps;
  glm::vec2 last{};
  for (int frame = 0; frame <= kFrames; ++frame) {
    const double now = frame / fps;
    for (; (ticks + 1) * kTick <= now + 1e-9; ++ticks) {
      blend.Capture(*game.arena->scene);
      fly();
      game.RunFrame(kTick);
    }
    blend.SetShare(smooth ? (now - ticks * kTick) / kTick : 1);
    const glm::vec2 at = on_screen();
    if (frame > 0) steps.push_back(glm::length(at - last));
    last = at;
  }
  const int half_window = std::max(1, int(0.1 * fps));
  double sum_of_squares = 0;
  int counted = 0;
  for (int i = half_window; i + half_window < int(steps.size()); ++i) {
    double local = 0;
    for (int j = i - half_window; j <= i + half_window; ++j) local += steps[size_t(j)];
    local /= 2 * half_window + 1;
    sum_of_squares += (steps[size_t(i)] / local - 1) * (steps[size_t(i)] / local - 1);
    ++counted;
  }
  return std::sqrt(sum_of_squares / counted) * 100;
}

void Measure(Size size) {
  const double start = Seconds();
  const std::unique_ptr<zv::Program> owned = OpenWindow(size);
  zv::Program& program = *owned;
  program.Draw();
  program.Present();
  glFinish();
  const double first_frame = Seconds() - start;

  // Bare loop: clear and swap only (depth and stencil together, as the
  // renderer clears them).
  long bare = 0;
  const double bare_start = Seconds();
  while (Seconds() - bare_start < 2.0) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    program.Window().Swap();
    ++bare;
  }
  const double bare_fps = double(bare) / (Seconds() - bare_start);

  zv::Game& game = program.GetGame();
  BringToFixedState(game);
  const int sprites = VisibleSprites(*game.arena->scene);
  // The motion figures from the fixed state, which is then put back.
  std::vector<std::byte> fixed_state;
  game.SaveState(fixed_state);
  std::vector<std::tuple<double, double, double>> motion;
  for (const double fps : {45.0, 60.0, 144.0}) {
    const double smooth = StepVariation(game, size, fps, true);
    game.RestoreState(fixed_state);
    motion.emplace_back(fps, smooth, StepVariation(game, size, fps, false));
    game.RestoreState(fixed_state);
  }

  // The arena as it stands, drawn without running frames.
  long drawn = 0;
  double renderer_cpu = 0;
  const double draw_start = Seconds(), process_start = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  while (Seconds() - draw_start < 3.0) {
    const double cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    program.Draw();
    renderer_cpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
    program.Present();
    ++drawn;
  }
  const double draw_fps = double(drawn) / (Seconds() - draw_start);
  const double process_cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process_start;
  const int draw_calls = program.GetRenderer().DrawCalls();
  const PassTimes passes = TimePasses(program, 3.0, false);

  // The real loop from there on. Its first frame's time spans everything
  // since the program started; two seconds let the pools fill again.
  const double warm_up = Seconds();
  while (Seconds() - warm_up < 2.0) program.Turn(false);
  const long frames_before = program.FramesDrawn();
  const double busy_start = Seconds();
  while (Seconds() - busy_start < 5.0) program.Turn(false);
  const double busy_fps = double(program.FramesDrawn() - frames_before) / (Seconds() - busy_start);
  const PassTimes busy_passes = TimePasses(program, 3.0, true);

  // The real loop again, the scene scale chosen by the frames' work.
  program.SetRenderScale(zv::Settings::kAutoRenderScale);
  const auto auto_turn = [&program] {
    program.BeginFrameWork();
    program.Turn(false);
  };
  for (const double settle = Seconds(); Seconds() - settle < 8.0;) auto_turn();
  const long auto_frames_before = program.FramesDrawn();
  double scale_sum = 0;
  const double auto_start = Seconds();
  while (Seconds() - auto_start < 5.0) {
    auto_turn();
    scale_sum += program.GetRenderer().SceneScale();
  }
  const long auto_frames = program.FramesDrawn() - auto_frames_before;
  const double auto_fps = double(auto_frames) / (Seconds() - auto_start);
  program.SetRenderScale(1);

  std::printf(
      "%dx%d: busy arena %.1f fps, drawing alone %.1f fps, bare clear-and-swap %.1f fps, "
      "busy/bare %.3f, renderer CPU %.2f ms per frame, all threads' CPU %.1f ms per frame drawn alone "
      "(%d sprites, %d draw calls), start-up to first frame %.3f s\n",
      size.width, size.height, busy_fps, draw_fps, bare_fps, busy_fps / bare_fps,
      renderer_cpu / double(drawn) * 1e3, process_cpu / double(drawn) * 1e3, sprites, draw_calls,
      first_frame);
  std::printf("%dx%d auto: busy arena %.1f fps, scene scale %.2f\n", size.width, size.height, auto_fps,
              scale_sum / double(auto_frames));
  for (const auto& [fps, smooth, newest] : motion)
    std::printf("%dx%d motion at %.0f fps drawn: step variation %.1f %% smooth, %.1f %% newest tick\n", size.width,
                size.height, fps, smooth, newest);
  for (const auto& [name, times] : {std::pair{"drawn alone", &passes}, std::pair{"busy arena", &busy_passes}}) {
    std::printf("%dx%d %s, each pass finished on its own (ms per frame):", size.width, size.height, name);
    double sum = 0;
    for (const auto& [pass, ms] : *times) {
      std::printf(" %s %.2f,", pass.c_str(), ms);
      sum += ms;
    }
    std::printf(" in all %.2f\n", sum);
  }
  std::fflush(stdout);
}

// The arena in its fixed state drawn three times, callgrind's count written
// after each pass (named as the pass) and after the swap ("the rest"). A
// frame drawn first, uncounted, makes the driver build its shader variants.
void CountInstructions(Size size) {
  const std::unique_ptr<zv::Program> program = OpenWindow(size);
  BringToFixedState(program->GetGame());
  program->Draw();
  program->Present();
  glFinish();
  program->GetRenderer().pass_done = [](const char* pass) {
    glFinish();
    CALLGRIND_DUMP_STATS_AT(pass);
  };
  CALLGRIND_START_INSTRUMENTATION;
  for (int frame = 0; frame < 3; ++frame) {
    program->Draw();
    program->Present();
    glFinish();
    CALLGRIND_DUMP_STATS_AT("the rest");
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  program->GetRenderer().pass_done = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) {
    // Each size in a program of its own, as the game runs: a second window
    // in the same process would see the first one's closing.
    std::printf("load average %s at the start\n", LoadAverage().c_str());
    std::fflush(stdout);
    const std::string self = "'" + std::filesystem::read_symlink("/proc/self/exe").string() + "' ";
    int status = 0;
    for (const char* size : {"1280x720", "1920x1080", "3840x2160"})
      if (std::system((self + size).c_str()) != 0) status = 1;
    return status;
  }
  const bool count = std::string(argv[1]) == "--count-instructions";
  if (count && argc != 3) {
    std::fprintf(stderr, "usage: bench_render --count-instructions WIDTHxHEIGHT\n");
    return 2;
  }
  for (int i = count ? 2 : 1; i < argc; ++i) {
    Size s{};
    if (std::sscanf(argv[i], "%dx%d", &s.width, &s.height) != 2 || s.width <= 0 || s.height <= 0) {
      std::fprintf(stderr, "usage: bench_render [WIDTHxHEIGHT ...] | --count-instructions WIDTHxHEIGHT\n");
      return 2;
    }
    if (count)
      CountInstructions(s);
    else
      Measure(s);
  }
  return 0;
}
