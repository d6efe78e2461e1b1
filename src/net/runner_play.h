// zorvane-sim in a network game: as the host it plays its script at the
// pace of the real clock (times `speed`), letting a guest fly pilot 2, and
// streams the game; as the guest it plays the host's stream, holds the keys
// its own script gives on the stream's clock, and prints the dumps the
// host's script asks for. News and problems go to standard error.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "rules/battle.h"
#include "core/mesh.h"
#include "replay/script.h"

namespace zv::net {

// The commands a host's script may hold: those whose effect reaches the
// guest through the recording lines.
bool HostCanStream(sim::Op op);

// Exit status: 0 after the script, 1 when no guest came or the network
// failed, 2 for a script a host cannot stream.
int HostScript(const std::vector<sim::Command>& script, Build build, MeshLoader& meshes, uint16_t port,
               double speed, std::ostream& out);

// `keys` holds `run SECONDS FPS KEY...` commands only: the guest's pilot
// holds those keys for that many seconds of the host's wall clock (FPS is
// not used). Exit status: 0 when the host ended the game, 1 when the
// session ended otherwise (the reason on standard error), 2 for a script
// that is not a list of keys.
int JoinAsGuest(const std::vector<sim::Command>& keys, Build build, MeshLoader& meshes, const std::string& host,
                uint16_t port, std::ostream& out);

}  // namespace zv::net
