// zorvane-sim [--duel] [--data DIR] [--host [PORT] | --join HOST[:PORT]]
// [SCRIPT]: runs the game's logic headless from a script (or a program's
// recording) and prints its state as JSON on every dump; as a network host
// it streams the game to a guest, as a guest it plays the host's game.
#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>

#include "assets/assimp_mesh_loader.h"
#include "programs/command_line.h"
#include "assets/data_file.h"
#include "assets/data_folder.h"
#include "net/net_link.h"
#include "net/runner_play.h"
#include "sim/runner.h"

namespace {

// The largest script the runner reads.
constexpr size_t kLargestScript = 16 * zv::kMiB;

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Runs Zorvane's game logic from a script and prints its state as JSON.", "zorvane-sim");
  zv::AddVersionFlag(app);
  bool duel = false, report_memory = false;
  std::string path = "-", data;
  app.add_flag("--duel", duel, "The duel build: ship slots 1 and 2 only");
  app.add_flag("--report-memory", report_memory, "Dumps also give the runner's resident memory");
  app.add_option("--data", data, "The folder that holds 3dModels (default: the working folder)");
  std::optional<uint16_t> host_port;
  std::string join;
  double speed = 1;
  auto* host = app.add_option("--host", host_port,
                              "Host a network game on PORT (default " + std::to_string(zv::net::kDefaultPort) +
                                  "): wait for a guest, then play the script at the real clock's pace and stream it")
                   ->expected(0, 1)
                   ->default_str(std::to_string(zv::net::kDefaultPort));
  app.add_option("--join", join,
                 "Join the network game at HOST[:PORT] as the guest; SCRIPT gives the keys its pilot holds")
      ->excludes(host);
  app.add_option("--speed", speed, "As the host: game seconds played per real second (default 1)")
      ->check(CLI::Range(0.01, 100.0))
      ->needs(host);
  app.add_option("SCRIPT", path, "The script to run; - or nothing reads standard input");
  if (const auto status = zv::ParseCommandLine(app, argc, argv)) return *status;

  std::vector<zv::sim::Command> script;
  try {
    const std::vector<unsigned char> text =
        path == "-" ? zv::ReadToEnd(STDIN_FILENO, "standard input", kLargestScript)
                    : zv::ReadDataFile(path, kLargestScript);
    script = zv::sim::ParseScript(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  } catch (const zv::sim::ScriptError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "zorvane-sim: " << e.what() << "\n";
    return 2;
  }

  // A recording names the build it was made by; the runner plays that one
  // and refuses a --duel that disagrees.
  if (!script.empty() && script.front().op == zv::sim::Op::Recording) {
    const bool recorded_duel = script.front().word == "duel";
    if (duel && !recorded_duel) {
      std::cerr << "line " << script.front().line
                << ": a recording of the full build: run it without --duel\n";
      return 2;
    }
    duel = recorded_duel;
  }

  try {
    zv::AssimpMeshLoader model_files;
    zv::DataFolderMeshLoader meshes(model_files, data);
    const zv::Build build = duel ? zv::Build::Duel : zv::Build::Full;
    if (host->count() > 0)
      return zv::net::HostScript(script, build, meshes, host_port.value_or(zv::net::kDefaultPort), speed, std::cout);
    if (!join.empty()) {
      std::string address;
      uint16_t port = zv::net::kDefaultPort;
      zv::net::SplitAddress(join, address, port);
      return zv::net::JoinAsGuest(script, build, meshes, address, port, std::cout);
    }
    zv::sim::Runner runner(build, meshes);
    runner.report_memory = report_memory;
    for (const zv::sim::Command& c : script) runner.Execute(c, std::cout);
  } catch (const std::exception& e) {
    std::cerr << "zorvane-sim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
