/*
 * Connects a game to a virtual clock, scripted keys and recorders, then feeds it commands. Dumps
 * are answered here because they read the recorders; other commands go to the script player.
 */
#include "sim/runner.h"

#include <exception>

#include "sim/state_dump.h"

namespace zv::sim {

Runner::Runner(Build build, MeshLoader& meshes) {
  Services services;
  // The game gets pointers to members declared before game_, so they are destroyed after it. Keep
  // that order in the class.
  services.clock = &clock_;
  services.keyboard = &keyboard_;
  services.sound = &sounds_;
  services.meshes = &meshes;
  services.messages = &messages_;
  game_ = std::make_unique<Game>(services, build, EmbeddedAssetLookup(), "about:zorvane");
  // A failure of the start-up goes to the standard box; the window opens
  // anyway.
  try {
    game_->Start();
  } catch (const std::exception& e) {
    messages_.ShowStandardError(e.what());
  }
  player_ = std::make_unique<ScriptPlayer>(*game_, keyboard_, clock_, messages_);
}

Runner::~Runner() = default;

void Runner::Execute(const Command& c, std::ostream& out) {
  if (c.op == Op::Dump || c.op == Op::DumpAsteroids)
    out << DumpState({*game_, clock_, sounds_, messages_, game_->Closed(), report_memory},
                     c.op == Op::DumpAsteroids) << '\n';
  else
    player_->Execute(c);
}

}  // namespace zv::sim
