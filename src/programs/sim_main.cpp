// zorvane-sim [--duel] [--data DIR] [--host [[ADDRESS:]PORT] | --join
// HOST[:PORT] | --watch HOST[:PORT]] [SCRIPT]: runs the game's logic
// headless from a script (or a program's recording) and prints its state as
// JSON on every dump; in a network game host and guest each play their
// script's keys, and a watcher follows their game.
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
#include "net/sync_check.h"
#include "sim/runner.h"

namespace {

// The largest script the runner reads.
constexpr size_t kLargestScript = 16 * zv::kMiB;

}  // namespace

// The run goes through fixed stages: parse the options, read and parse the whole script, let a
// recording settle the build, then play in one of three ways: over the network, as a sync check,
// or in a plain runner. The exit status is 2 when the script cannot be read or parsed or when
// --duel contradicts a recording, and 1 when an exception ends the play. A network game and a sync
// check return their own status.
int main(int argc, char** argv) {
  CLI::App app("Runs Zorvane's game logic from a script and prints its state as JSON.", "zorvane-sim");
  zv::AddVersionFlag(app);
  bool duel = false, report_memory = false;
  std::string path = "-", data;
  app.add_flag("--duel", duel, "The duel build: ship slots 1 and 2 only");
  app.add_flag("--report-memory", report_memory, "Dumps also give the runner's resident memory");
  app.add_option("--data", data, "The folder that holds 3dModels (default: the working folder)");
  std::optional<std::string> host_at;
  std::string join, watch;
  zv::net::RunnerNetOptions net;
  // The value may be left out, so whether to host is decided further down by the option's count
  // and not by host_at.
  auto* host = app.add_option("--host", host_at,
                              "Host a network game at [ADDRESS:]PORT (default every address, port " +
                                  std::to_string(zv::net::kDefaultPort) +
                                  "): SCRIPT gives pilot 1's and the menu's keys")
                   ->expected(0, 1);
  app.add_option("--join", join,
                                 "Join the network game at HOST[:PORT] as the guest; SCRIPT gives pilot 2's keys")
                      ->excludes(host);
  // Exclusions work in both directions, so at most one of --host, --join and --watch gets past the
  // parser.
  app.add_option("--watch", watch, "Watch the network game at HOST[:PORT]; SCRIPT holds only dumps, made at its end")
      ->excludes(host)
      ->excludes("--join");
  app.add_option("--speed", net.speed, "In a network game: game seconds played per real second (default 1)")
      ->check(CLI::Range(0.01, 10000.0));
  app.add_option("--input-delay", net.input_delay, "In a network game: ticks between a key and its effect")
      ->check(CLI::Range(0L, zv::net::NetOptions::kMostInputDelay));
  app.add_option("--record", net.recording, "In a network game: record the match to this file");
  app.add_option("--password", net.password, "In a network game: the password asked or given");
  bool no_wait = false;
  app.add_flag("--no-wait", no_wait, "As the host: play at once, without waiting for a guest");
  // Zero means no sync test. The range check applies only to a value that was given, so
  // --sync-test itself cannot ask for 0.
  int64_t sync_every = 0;
  app.add_option("--sync-test", sync_every,
                 "Every N steps go back N steps and play them again, checking that the state comes out the same")
      ->check(CLI::Range(int64_t{1}, int64_t{1000}))
      ->excludes(host)
      ->excludes("--join")
      ->excludes("--watch");
  app.add_option("SCRIPT", path, "The script to run; - or nothing reads standard input");
  // A status here ends the program at once with that exit code; without one the run goes on.
  if (const auto status = zv::ParseCommandLine(app, argc, argv)) return *status;

  std::vector<zv::sim::Command> script;
  try {
    const std::vector<unsigned char> text =
        path == "-" ? zv::ReadToEnd(STDIN_FILENO, "standard input", kLargestScript)
                    : zv::ReadDataFile(path, kLargestScript);
    script = zv::sim::ParseScript(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  } catch (const zv::sim::ScriptError& e) {
    // A script error is printed as it stands, while other failures get the program's name in
    // front.
    std::cerr << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "zorvane-sim: " << e.what() << "\n";
    return 2;
  }

  // A recording names the build it was made by; the runner plays that one
  // and refuses a --duel that disagrees.
  if (!script.empty() && script.front().op == zv::sim::Op::Recording) {
    // Only the first command is looked at, and any word but "duel" counts as the full build. A
    // duel recording therefore plays as a duel even without the flag.
    const bool recorded_duel = script.front().word == "duel";
    if (duel && !recorded_duel) {
      std::cerr << "line " << script.front().line
                << ": a recording of the full build: run it without --duel\n";
      return 2;
    }
    duel = recorded_duel;
  }

  try {
    // Declared before the loader built on it, so it is destroyed after it.
    zv::AssimpMeshLoader model_files;
    zv::DataFolderMeshLoader meshes(model_files, data);
    const zv::Build build = duel ? zv::Build::Duel : zv::Build::Full;
    if (host->count() > 0 || !join.empty() || !watch.empty()) {
      net.side = !join.empty() ? zv::net::Side::kGuest : !watch.empty() ? zv::net::Side::kWatcher : zv::net::Side::kHost;
      net.wait_for_guest = !no_wait;
      // A bare --host skips both calls and keeps the address and port that net started with.
      if (!join.empty() || !watch.empty()) zv::net::SplitAddress(join.empty() ? watch : join, net.address, net.port);
      else if (host_at) zv::net::SplitListenAddress(*host_at, net.address, net.port);
      return zv::net::PlayNetworkScript(net, script, build, meshes, std::cout);
    }
    if (sync_every > 0) return zv::net::PlaySyncCheck(script, build, meshes, sync_every, std::cout);
    zv::sim::Runner runner(build, meshes);
    runner.report_memory = report_memory;
    // One runner takes the commands in script order, so each acts on the state the earlier ones
    // left. An exception skips the rest, but dumps already written stay in the output.
    for (const zv::sim::Command& c : script) runner.Execute(c, std::cout);
  } catch (const std::exception& e) {
    std::cerr << "zorvane-sim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
