// Command-line parsing shared by the programs, on CLI11: --help and
// --version end the program with status 0; anything the parser refuses
// prints one line naming the problem and the usage, and ends it with status 2.
#pragma once

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>

#include "core/version.h"

namespace zv {

// Adds --version to the app.
inline void AddVersionFlag(CLI::App& app) { app.set_version_flag("--version", std::string(ProgramVersion())); }

// Parses; returns the exit status when the program should end now.
inline std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << app.get_name() << " " << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << app.get_name() << ": " << e.what() << "\n\n" << app.help();
    return 2;
  }
  return std::nullopt;
}

}  // namespace zv
