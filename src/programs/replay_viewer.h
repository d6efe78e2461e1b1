// Watching a recording in the game's window: the recorded keys drive the
// ships and the menu at the recorded pace. Space pauses, the Right arrow
// held plays four times as fast, Escape leaves.
#pragma once

#include <string>

#include "programs/program.h"

namespace zv {

// Plays the recording `file` with the program's options and returns the
// exit status: 0 when left, 2 when the file cannot be read (not a regular
// file, larger than 64 MiB) or is not a recording of this program. A line that cannot be read stops the replay
// there with a message naming it; the window stays until left. With
// `dump_path`, the game's state at the end is written there.
int WatchReplay(ProgramOptions options, const std::string& file, const std::string& dump_path);

}  // namespace zv
