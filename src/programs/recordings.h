// The folder of recorded games: one file per run of a program, named by the
// time it started (UTC) and the program, the newest ones kept.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace zv {

// $XDG_DATA_HOME/zorvane/replays, or ~/.local/share/zorvane/replays.
std::filesystem::path DefaultReplayFolder();

// "2024-05-01 12:00:00 UTC"
std::string UtcText(std::time_t when);

// Makes the folder if need be, picks a new file name for a recording of
// `program` started at `when` ("2024-05-01_12-00-00_zorvane.sim", with
// "-2", "-3" ... added when taken) and removes the oldest recordings beyond
// the newest `keep`, counting the new one. Other files are left alone.
// Throws std::filesystem::filesystem_error when the folder cannot be made.
std::filesystem::path NewRecordingPath(const std::filesystem::path& folder, std::string_view program,
                                       std::time_t when, int keep);

}  // namespace zv
