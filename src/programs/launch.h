// What the programs are asked to do at start: the command line, merged with
// the settings file and the data folder found into the program's options;
// then the game played and recorded, or a recording watched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "assets/data_folder.h"
#include "settings/settings.h"
#include "programs/program.h"

namespace zv {

struct LaunchRequest {
  std::optional<bool> fullscreen;  // --fullscreen / --windowed
  int width = 0, height = 0;       // --size WxH (0: from the settings)
  std::string data;                // --data DIR
  std::string config;              // --config FILE
  std::string replay;              // --replay FILE
  std::string dump_at_exit;        // --dump-at-exit FILE
  std::optional<std::string> host;  // --host [[ADDRESS:]PORT] ("" for the default)
  std::string join;                // --join HOST[:PORT]
  std::string watch;               // --watch HOST[:PORT]
  std::optional<std::string> password;  // --password TEXT
};

// Parses the command line; returns the exit status when the program should
// end now (0 after --help or --version, 2 for a command line it refuses).
std::optional<int> ParseProgramCommandLine(int argc, char** argv, LaunchRequest& out);

// The command line wins over the settings; the window mode and size it asks
// for hold for this run only.
ProgramOptions OptionsFor(Build build, const LaunchRequest& request, SettingsFile& settings, const DataSearch& data);

// What the player is shown in boxes at the start: that no data folder was
// found, and where the game looked (then the program ends); the settings file's
// problems, gathered in one box, when no terminal shows standard error
// (the game was started from the desktop).
std::vector<std::string> StartupProblems(const SettingsFile& settings, const DataSearch& data, bool terminal);

// The menu's web page: the configured address, or the about page in the
// data folder as a file:// address.
std::string AboutUrl(const std::string& configured, const std::string& folder);

// Writes the state at the program's end to `path` (nothing without a path);
// returns the exit status, 1 when it cannot be written.
int WriteStateAtExit(const std::string& path, const std::string& state);

// The whole program: reads the command line and the settings, finds the
// data folder, runs the game (recording it) or plays a recording, and
// returns its exit status; without a display it says so in one line on
// standard error and returns 1, and so it does without a data folder, after
// its box.
int RunProgram(Build build, int argc, char** argv);

}  // namespace zv
