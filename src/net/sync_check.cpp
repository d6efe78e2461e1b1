/*
 * Play runs the script while collecting a checkpoint and a resulting state for each step, and
 * GoBack replays the collected batch from its first checkpoint and compares the states byte for
 * byte. A batch ends when it reaches the given length, before a dump and at the end of the script.
 */
#include "net/sync_check.h"

#include <iostream>

#include "net/game_stepper.h"
#include "sim/runner.h"

namespace zv::net {
namespace {

struct Step {
  // Points into the caller's script, which must outlive the kept steps.
  const sim::Command* command;
  Checkpoint before;
  std::vector<std::byte> after;  // the game saved after the step
};

class SyncCheck {
 public:
  SyncCheck(Build build, MeshLoader& meshes, int64_t every)
      : runner_(build, meshes),
        stepper_(runner_.GetGame(), runner_.Player().Driver(), runner_.Keys(), runner_.WallClock(),
                 {&runner_.KeptSounds(), &runner_.KeptMessages()}),
        every_(every) {}

  bool Play(const std::vector<sim::Command>& script, std::ostream& out) {
    for (const sim::Command& c : script) {
      if (c.op == sim::Op::Dump || c.op == sim::Op::DumpAsteroids) {
        // A dump hands over the sounds and boxes kept: going back past it
        // would take back what was printed.
        if (!GoBack()) return false;
        runner_.Execute(c, out);
        continue;
      }
      Step& step = steps_.emplace_back();
      step.command = &c;
      stepper_.Save(step.before);
      runner_.Execute(c, out);
      runner_.GetGame().SaveState(step.after);
      // With every_ 3, the third step triggers a replay of steps one to three and the fourth opens
      // a new batch; 1 or less replays after each step.
      if (static_cast<int64_t>(steps_.size()) >= every_ && !GoBack()) return false;
    }
    // The last batch may be shorter than every_.
    return GoBack();
  }

 private:
  // Back to the first step kept, then every kept step again.
  bool GoBack() {
    if (steps_.empty()) return true;
    stepper_.Restore(steps_.front().before);
    std::vector<std::byte> again;
    for (const Step& step : steps_) {
      runner_.Execute(*step.command, std::cout);
      const Game& game = runner_.GetGame();
      game.SaveState(again);
      if (again != step.after) {
        // Equal hashes with unequal bytes place the difference in what the hash leaves out.
        const bool same_state = game.StateHashOf(again) == game.StateHashOf(step.after);
        std::cerr << "line " << step.command->line << ": played again after going back " << steps_.size()
                  << " steps, the game's state differs from the first time"
                  << (same_state ? " (its wall clock section)" : "") << "\n";
        return false;
      }
    }
    // The replay ended in the state the batch had reached, so the script can go on from here.
    steps_.clear();
    return true;
  }

  // Declared before stepper_, which is built from this runner's parts.
  sim::Runner runner_;
  GameStepper stepper_;
  const int64_t every_;
  std::vector<Step> steps_;
};

}  // namespace

int PlaySyncCheck(const std::vector<sim::Command>& script, Build build, MeshLoader& meshes, int64_t every,
                  std::ostream& out) {
  SyncCheck check(build, meshes, every);
  return check.Play(script, out) ? 0 : 1;
}

}  // namespace zv::net
