// Measures one frame of game logic in the full build with five bots
// fighting and both projectile pools busy: microseconds per frame and heap
// allocations per frame. Run from the folder that holds 3dModels.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "match/game.h"
#include "platform/assimp_mesh_loader.h"
#include "sim/sim_services.h"

namespace {

std::atomic<long> g_allocations{0};

struct SilentSound : zv::SoundOutput {
  void Start(std::string_view, const zv::Node&, float, float) override {}
};

int LivePool(const zv::ShotPool& pool) {
  int n = 0;
  for (const auto& b : pool.slots) n += b.life > 0;
  return n;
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
  zv::sim::SimKeyboard keyboard;
  zv::sim::VirtualClock clock;
  zv::sim::MessageRecorder messages;
  SilentSound sound;
  zv::AssimpMeshLoader meshes;
  zv::Services services{&clock, &keyboard, &sound, &meshes, &messages};
  zv::Game game(services, zv::Build::Full, zv::EmbeddedAssetLookup(), "");
  game.Start();
  // All five ships fight under the bot pilot, close together.
  for (int n = 1; n <= 5; ++n) {
    game.battle.ship(n).bot_active = true;
    game.battle.ship(n).model->SetPosition(static_cast<float>(2 * n), 0, 30);
  }
  game.menu->visible = false;

  const double dt = 1.0 / 60;
  auto step = [&] {
    clock.wall += dt;
    game.FireDueTimers(clock.wall);
    game.Frames().FrameAt(clock.wall);
  };
  // Warm up: fill both pools and let every slot create its scene objects.
  for (int i = 0; i < 1200; ++i) step();

  double total_us = 0;
  long total_allocs = 0, steady_allocs = 0, live_shots = 0, live_sparks = 0;
  for (int i = 0; i < frames; ++i) {
    clock.wall += dt;
    game.FireDueTimers(clock.wall);  // respawns load models: not part of a frame
    const long before = g_allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    game.Frames().FrameAt(clock.wall);
    const auto t1 = std::chrono::steady_clock::now();
    const long allocs = g_allocations.load() - before;
    total_us += std::chrono::duration<double, std::micro>(t1 - t0).count();
    total_allocs += allocs;
    if (i >= frames / 2) steady_allocs += allocs;
    live_shots += LivePool(game.battle.shots);
    live_sparks += LivePool(game.battle.sparks);
  }
  std::printf("logic frame: %.1f us per frame over %d frames (full build, 5 bots)\n", total_us / frames, frames);
  std::printf("heap allocations: %.3f per frame overall, %.3f per frame in the second half\n",
              double(total_allocs) / frames, double(steady_allocs) / (frames - frames / 2));
  std::printf("pools: %.1f live shots, %.1f live sparks on average; %zu errors\n", double(live_shots) / frames,
              double(live_sparks) / frames, messages.errors.size());
  return 0;
}
