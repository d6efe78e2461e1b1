// zorvane-sim [--duel] [SCRIPT]: runs the game's logic headless from a script
// and prints its state as JSON on every dump.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/assimp_mesh_loader.h"
#include "sim/sim_runner.h"

// Parses the options, reads the whole script from a file or standard input, then runs it command
// by command. Returns 0 on success or help, 2 for a bad option, unreadable file or script error,
// and 1 when an exception ends the run.
int main(int argc, char** argv) {
  zv::Build build = zv::Build::Full;
  std::string path = "-";
  bool report_memory = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--duel") {
      build = zv::Build::Duel;
    } else if (arg == "--report-memory") {
      report_memory = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << "usage: zorvane-sim [--duel] [--report-memory] [SCRIPT]\n";
      return 0;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      std::cerr << "zorvane-sim: unknown option " << arg << "\n";
      return 2;
    } else {
      // With several paths the last one wins; a lone "-" also lands here and selects standard
      // input.
      path = arg;
    }
  }

  std::string text;
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cerr << "zorvane-sim: cannot read " << path << "\n";
      return 2;
    }
    text.assign(std::istreambuf_iterator<char>(in), {});
  }

  std::vector<zv::sim::Command> script;
  try {
    // Parsing finishes before the game is built, so a bad last line means no command has run.
    script = zv::sim::ParseScript(text);
  } catch (const zv::sim::ScriptError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }

  try {
    // Declared before the runner, which takes it by reference, so that it is destroyed after it.
    zv::AssimpMeshLoader meshes;
    zv::sim::Runner runner(build, meshes);
    runner.report_memory = report_memory;
    for (const zv::sim::Command& c : script) runner.Execute(c, std::cout);
  } catch (const std::exception& e) {
    std::cerr << "zorvane-sim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
