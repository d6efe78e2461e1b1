// Measures one frame of game logic in the full build with five bots
// fighting and both projectile pools busy: microseconds per frame and heap
// allocations per frame, once as the runner plays it and once recorded as
// the programs record a game (the recorder between keyboard and game, its
// lines going to a file from the writer's thread), with the recorder's own
// share of a frame and of a timer tick; and the time, size and allocations of
// a snapshot of that arena; and a network game's longest correction. Run
// from the folder that holds 3dModels.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "match/game.h"
#include "assets/assimp_mesh_loader.h"
#include "replay/background_writer.h"
#include "replay/recorder.h"
#include "replay/headless_services.h"
#include "net/game_stepper.h"
#include "net/rollback.h"
#include "sim/runner.h"

namespace {

std::atomic<long> g_allocations{0};

struct SilentSound : zv::SoundOutput {
  void Start(std::string_view, const zv::Node&, float, float) override {}
  void StopAll() override {}
};

int LivePool(const zv::ShotPool& pool) {
  int n = 0;
  for (const auto& b : pool.slots) n += b.life > 0;
  return n;
}

using Clock = std::chrono::steady_clock;
double Micros(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

// Time and allocations spent inside a wrapped handler.
struct Share {
  double us = 0;
  long allocations = 0, calls = 0;
  template <class Handler>
  void Wrap(Handler& handler) {
    handler = [this, inner = std::move(handler)](auto... args) {
      const long before = g_allocations.load();
      const auto t0 = Clock::now();
      inner(args...);
      us += Micros(t0, Clock::now());
      allocations += g_allocations.load() - before;
      ++calls;
    };
  }
  // From the start of one timer's ticks to their end, the game's hooks
  // there included.
  void WrapTick(zv::GameHooks& hooks, zv::TimerId timer) {
    hooks.tick_start = [this, timer, inner = std::move(hooks.tick_start)](zv::TimerId id) {
      if (id == timer) {
        tick_allocations = g_allocations.load();
        tick_start = Clock::now();
      }
      if (inner) inner(id);
    };
    hooks.tick_end = [this, timer, inner = std::move(hooks.tick_end)](zv::TimerId id) {
      if (inner) inner(id);
      if (id != timer) return;
      us += Micros(tick_start, Clock::now());
      allocations += g_allocations.load() - tick_allocations;
      ++calls;
    };
  }
  Clock::time_point tick_start;
  long tick_allocations = 0;
};

// The median of three rounds.
double Median(double a, double b, double c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// Saving the busy arena into a buffer of the right size, and restoring it
// into the same game one frame later (as a rollback or a seek does): the
// median of three rounds of the mean time, the snapshot's size and the heap
// allocations of a save and of a restore.
void MeasureSnapshot(zv::Game& game, zv::sim::VirtualClock& clock) {
  std::vector<std::byte> buffer;
  game.SaveState(buffer);
  constexpr int kRounds = 3, kRepeats = 200;
  double save_us[kRounds], restore_us[kRounds];
  long save_allocations = 0, restore_allocations = 0;
  for (int round = 0; round < kRounds; ++round) {
    double save = 0, restore = 0;
    for (int i = 0; i < kRepeats; ++i) {
      clock.wall += 1.0 / 60;
      game.FireDueTimers(clock.wall);
      game.RunFrameAt(clock.wall);
      long before = g_allocations.load();
      auto t0 = Clock::now();
      game.SaveState(buffer);
      save += Micros(t0, Clock::now());
      save_allocations += g_allocations.load() - before;

      clock.wall += 1.0 / 60;
      game.FireDueTimers(clock.wall);
      game.RunFrameAt(clock.wall);
      before = g_allocations.load();
      t0 = Clock::now();
      game.RestoreState(buffer);
      restore += Micros(t0, Clock::now());
      restore_allocations += g_allocations.load() - before;
    }
    save_us[round] = save / kRepeats;
    restore_us[round] = restore / kRepeats;
  }
  const double calls = kRounds * kRepeats;
  std::printf("snapshot: save %.1f us, restore %.1f us, %zu bytes, %.3f allocations\n",
              Median(save_us[0], save_us[1], save_us[2]), Median(restore_us[0], restore_us[1], restore_us[2]),
              buffer.size(), double(save_allocations) / calls);
  std::printf("  allocations a restore into the same game a frame later: %.3f\n",
              double(restore_allocations) / calls);
}

void Measure(int frames, zv::sim::BackgroundWriter* recording) {
  zv::sim::SimKeyboard keyboard;
  // Pilot 1 and 2 hold keys, so that every frame line names some.
  keyboard.Hold({zv::Key::W, zv::Key::U, zv::Key::Up, zv::Key::KP_3});
  zv::sim::VirtualClock clock;
  zv::sim::MessageRecorder messages;
  SilentSound sound;
  zv::AssimpMeshLoader meshes;
  std::unique_ptr<zv::sim::Recorder> recorder;
  zv::Keyboard* keys = &keyboard;
  if (recording) keys = (recorder = std::make_unique<zv::sim::Recorder>(keyboard, clock, *recording)).get();
  zv::Services services{&clock, keys, &sound, &meshes, &messages};
  zv::Game game(services, zv::Build::Full, zv::EmbeddedAssetLookup(), "");
  game.Start();
  // All five ships fight under the bot pilot, close together.
  for (int n = 1; n <= 5; ++n) {
    game.ShipToSetUp(n).bot_active = true;
    game.battle.ship(n).pose.position = zv::MakePoint(static_cast<float>(2 * n), 0, 30);
  }
  game.SetMenuVisible(false);
  if (recorder) recorder->Begin(game, "bench_logic_frame", "now", game.client_width, game.client_height);

  const double dt = 1.0 / 60;
  auto step = [&] {
    clock.wall += dt;
    game.FireDueTimers(clock.wall);
    game.RunFrameAt(clock.wall);
  };
  // Warm up: fill both pools and let every slot create its scene objects.
  for (int i = 0; i < 1200; ++i) step();

  Share line, tick;
  tick.WrapTick(game.Hooks(), zv::TimerId::MenuPoll);
  if (recorder) line.Wrap(game.Hooks().frame_start);
  double total_us = 0;
  long total_allocs = 0, steady_allocs = 0, live_shots = 0, live_sparks = 0;
  for (int i = 0; i < frames; ++i) {
    clock.wall += dt;
    game.FireDueTimers(clock.wall);  // respawns load models: not part of a frame
    const long before = g_allocations.load();
    const auto t0 = Clock::now();
    game.RunFrameAt(clock.wall);
    const auto t1 = Clock::now();
    const long allocs = g_allocations.load() - before;
    total_us += Micros(t0, t1);
    total_allocs += allocs;
    if (i >= frames / 2) steady_allocs += allocs;
    live_shots += LivePool(game.battle.shots);
    live_sparks += LivePool(game.battle.sparks);
  }
  std::printf("%s: %.1f us per frame over %d frames (full build, 5 bots); menu poll %.3f us a tick\n",
              recording ? "recorded logic frame" : "logic frame", total_us / frames, frames,
              tick.us / tick.calls);
  std::printf("  heap allocations: %.3f per frame overall, %.3f per frame in the second half\n",
              double(total_allocs) / frames, double(steady_allocs) / (frames - frames / 2));
  std::printf("  pools: %.1f live shots, %.1f live sparks on average; %zu errors\n",
              double(live_shots) / frames, double(live_sparks) / frames, messages.errors.size());
  if (!recording) MeasureSnapshot(game, clock);
  if (recorder) {
    std::printf(
        "  the recorder's own share: %.3f us and %.3f allocations per frame; %.3f allocations a tick\n",
        line.us / line.calls, double(line.allocations) / line.calls, double(tick.allocations) / tick.calls);
  }
}

// A network game's correction at its longest: back to the checkpoint 12
// ticks ago, and those ticks run again with a checkpoint kept after each,
// in a fight of five bots; the median of 15 rounds.
void MeasureRollback() {
  zv::AssimpMeshLoader meshes;
  zv::sim::Runner runner(zv::Build::Full, meshes);
  zv::Game& game = runner.GetGame();
  for (int n = 1; n <= 5; ++n) {
    game.ShipToSetUp(n).bot_active = true;
    game.battle.ship(n).pose.position = zv::MakePoint(static_cast<float>(2 * n), 0, 30);
  }
  game.SetMenuVisible(false);
  zv::net::GameStepper stepper(game, runner.Player().Driver(), runner.Keys(), runner.WallClock(), {});
  for (int i = 0; i < 1200; ++i) stepper.Run(0);
  constexpr long kTicks = zv::net::Rollback::kMostPredicted;
  std::vector<zv::net::Checkpoint> points(kTicks + 1);
  std::vector<double> rounds;
  for (int round = 0; round < 15; ++round) {
    stepper.Save(points[0]);
    for (long t = 1; t <= kTicks; ++t) {
      stepper.Run(0);
      stepper.Save(points[static_cast<size_t>(t)]);
    }
    const auto t0 = Clock::now();
    stepper.Restore(points[0]);
    for (long t = 1; t <= kTicks; ++t) {
      stepper.Run(1);  // other keys than before: pilot 1 turns
      stepper.Save(points[static_cast<size_t>(t)]);
    }
    rounds.push_back(Micros(t0, Clock::now()));
  }
  std::sort(rounds.begin(), rounds.end());
  std::printf("rollback: restore and %ld ticks replayed in %.0f us (median of %zu)\n", kTicks,
              rounds[rounds.size() / 2], rounds.size());
}

}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 3000;
  Measure(frames, nullptr);
  MeasureRollback();
  const auto path = std::filesystem::temp_directory_path() / "bench_logic_frame.sim";
  {
    zv::sim::BackgroundWriter recording(path);
    Measure(frames, &recording);
  }
  std::printf("  recording written: %ju bytes\n", static_cast<uintmax_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
  return 0;
}
