// zorvane-sim in a network game. Host and guest each play a script of keys
// (`ticks N KEY...`, or `run SECONDS 60 KEY...`) at the pace of the real
// clock (times `speed`): the host flies pilot 1 and the menu (and pilot 2
// until a guest joins), the guest pilot 2. The host's script ending closes
// the game on both sides; the dumps of both scripts' last lines are printed
// once every tick is confirmed, so both sides print the same states. A
// watcher's script holds only dumps: it follows the game to its close.
// News and problems go to standard error, and at the end one line of
// figures.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/mesh.h"
#include "net/net_play.h"
#include "replay/script.h"
#include "rules/battle.h"

namespace zv::net {

struct RunnerNetOptions {
  Side side = Side::kHost;
  std::string address;  // the host's to listen at (empty: every one), or the host to join or watch
  uint16_t port = kDefaultPort;
  double speed = 1;     // game seconds per real second
  int64_t input_delay = NetOptions::kDefaultInputDelay;
  bool wait_for_guest = true;  // the host plays only once its first guest has come
  std::string recording;       // where to record the confirmed match (empty: nowhere)
  std::string password;        // empty: none
};

// Exit status: 0 after the whole match, 1 when the network failed or no
// guest came (the reason on standard error), 2 for a script that is not a
// list of keys followed by dumps.
int PlayNetworkScript(const RunnerNetOptions& options, const std::vector<sim::Command>& script, Build build,
                      MeshLoader& meshes, std::ostream& out);

}  // namespace zv::net
