// The runner's check that going back and playing again comes out the same:
// it plays a script step by step (each command but the dumps is a step) and
// every `every` steps goes back to the checkpoint that many steps before and
// plays them again, comparing each step's whole saved state with the first
// time's. A difference is a fault of the checkpoints: something the game
// depends on is not saved or not restored, and a network game that goes
// back would leave step with its peer.
#pragma once

#include <ostream>
#include <vector>

#include "core/mesh.h"
#include "replay/script.h"
#include "rules/battle.h"

namespace zv::net {

// Exit status: 0 when every step came out the same (the dumps are printed
// as the runner prints them), 1 at the first that did not (said on
// standard error with its script line).
int PlaySyncCheck(const std::vector<sim::Command>& script, Build build, MeshLoader& meshes, int64_t every,
                  std::ostream& out);

}  // namespace zv::net
