// The sounds of a network game with rollback, between the game and the
// real sound output. Ticks played again do not start their sounds twice: a
// sound is known by its tick, sample and node. A sound that only a
// correction makes due starts then, unless its tick is more than 0.1 s
// older than the newest tick run. Going back stops no sound (a restore
// would otherwise cut every sound at each correction), so each sound plays
// at a point of its own where its node stood when it started: nodes may be
// made again by a restore, and no sound may follow one that is gone.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "core/node.h"
#include "core/services.h"

namespace zv::net {

class RollbackSound : public SoundOutput {
 public:
  // Corrections reach this many ticks back for a sound to start late.
  static constexpr int64_t kMostTicksLate = 6;

  explicit RollbackSound(SoundOutput& out);

  // The tick that runs next, and whether it runs again.
  void BeforeTick(int64_t tick, bool again);

  void Start(std::string_view sample, const Node& at, float min_distance, float max_distance) override;
  // Going back in a network game stops nothing.
  void StopAll() override {}

 private:
  struct Played {
    int64_t tick;
    std::string key;  // the sample and the node's name
  };
  SoundOutput& out_;
  int64_t tick_ = 0, newest_ = 0;
  bool again_ = false;
  std::deque<Played> played_;
  std::array<std::unique_ptr<Node>, 64> points_;
  size_t next_point_ = 0;
};

}  // namespace zv::net
