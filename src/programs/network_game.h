// The programs' network games. The host plays as ever, its window's title
// telling whether a guest flies pilot 2; the guest's window shows the
// host's game as it comes, the guest's keys flying pilot 2, and Escape
// opens the guest's own menu (back to the game, or leave it) while the
// host plays on.
#pragma once

#include <cstdint>
#include <string>

#include "net/host_session.h"
#include "programs/program.h"

namespace zv {

// Runs the host's event loop until the window closes, sending the game to
// the guest after each turn. `news` holds the latest word from the session.
void RunHosted(Program& program, net::HostSession& session, uint16_t port, const std::string& news);

// Joins the game at `host`:`port` and shows it until the window closes
// (true) or the network game ends otherwise (false, and a local game
// follows): `why` then says why, or is empty when the guest chose to leave.
bool PlayAsGuest(ProgramOptions options, const std::string& host, uint16_t port, std::string& why);

}  // namespace zv
