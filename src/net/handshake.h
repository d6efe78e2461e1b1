// Who may play together: each side's build and version, said in the hello
// and in the host's start.
#pragma once

#include <string>
#include <string_view>

#include "rules/battle.h"

namespace zv::net {

// "full build 1.0.0 (3f2a9c1d0b7e)": peers of different identities do not
// play together.
std::string Identity(Build build);
// Empty when the peer's identity is ours; otherwise why they cannot play,
// said from this side ("the host runs the duel build ..., this is ...");
// the identities as a message shows text from outside (short, escaped).
std::string IdentityProblem(std::string_view ours, std::string_view theirs, std::string_view peer);

}  // namespace zv::net
