// The programs' network games, with rollback on the fixed clock: both
// windows run the game at once on their own keys. The host plays from the
// start, its window's title telling whether a guest flies pilot 2; the
// guest's game starts from the host's snapshot, its keys flying pilot 2,
// and Escape opens the guest's own menu (back to the game, or leave it). A
// watcher's game starts from the host's last confirmed tick and follows
// the confirmed ticks; its keys only open that menu.
#pragma once

#include <cstdint>
#include <string>

#include "programs/program.h"

namespace zv {

struct NetworkRequest {
  std::string address;  // where the host listens (empty: every address), or the host to join
  uint16_t port = 0;
  long input_delay = 2;
  std::string password;  // empty: none
  bool watch = false;    // watch the host's game rather than fly in it
};

// Hosts a network game in `program` until its window closes.
void RunHosted(Program& program, const NetworkRequest& request);

// Joins (or watches) the game at the request's address and shows it until
// the window closes (true) or the network game ends otherwise (false, and a
// local game follows): `why` then says why, or is empty when the player
// chose to leave.
bool PlayAsGuest(Program& program, const NetworkRequest& request, std::string& why);

}  // namespace zv
