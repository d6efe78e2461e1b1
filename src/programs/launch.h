// What the programs are asked to do at start: the command line, merged with
// the settings file and the data folder found into the program's options.
#pragma once

#include <optional>
#include <string>

#include "platform/data_folder.h"
#include "platform/settings.h"
#include "programs/program.h"

namespace zv {

struct LaunchRequest {
  std::optional<bool> fullscreen;  // --fullscreen / --windowed
  int width = 0, height = 0;       // --size WxH (0: from the settings)
  std::string data;                // --data DIR
  std::string config;              // --config FILE
};

// Parses the command line; returns the exit status when the program should
// end now (0 after --help or --version, 2 for a command line it refuses).
std::optional<int> ParseProgramCommandLine(int argc, char** argv, LaunchRequest& out);

// The command line wins over the settings; the window mode and size it asks
// for hold for this run only.
ProgramOptions OptionsFor(Build build, const LaunchRequest& request, SettingsFile& settings, const DataSearch& data);

// The menu's web page: the configured address, or the about page in the
// data folder as a file:// address.
std::string AboutUrl(const std::string& configured, const std::string& folder);

}  // namespace zv
