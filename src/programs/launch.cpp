#include "programs/launch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <regex>

#include "programs/command_line.h"
#include "net/net_link.h"
#include "programs/network_game.h"
#include "programs/recordings.h"
#include "programs/replay_viewer.h"
#include "replay/background_writer.h"
#include "replay/replay.h"

namespace zv {
namespace {

// A file path as the path of a file:// address: every byte other than
// letters, digits, '/', '-', '.', '_' and '~' is percent-encoded.
std::string PercentEncodedPath(const std::string& path) {
  std::string out;
  for (const unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// How many recordings the replay folder keeps.
constexpr int kRecordingsKept = 50;

// Plays a local game, or hosts a network game when asked to; `problem`,
// when set, is shown first (why a network game just ended).
int PlayRecorded(ProgramOptions options, const LaunchRequest& request, const std::string& problem = {}) {
  // A new recording in the replay folder; when the folder or the file
  // cannot be made, the game is played all the same.
  const std::time_t now = std::time(nullptr);
  std::filesystem::path path;
  std::unique_ptr<sim::BackgroundWriter> recording;
  try {
    path = NewRecordingPath(DefaultReplayFolder(), sim::ProgramOf(options.build), now, kRecordingsKept);
    recording = std::make_unique<sim::BackgroundWriter>(path);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvane: this game is not recorded: %s\n", e.what());
  }
  options.recording = recording.get();
  options.recording_made = UtcText(now);
  options.keep_events = !request.dump_at_exit.empty();
  options.network = request.host || !request.join.empty() || !request.watch.empty();
  if (!problem.empty()) options.startup_problems.push_back(problem);
  std::unique_ptr<Program> program;
  try {
    ProgramOptions own = options;
    // A guest or a watcher plays the host's match options, which come with
    // its game; the local game that may follow plays the player's.
    if (!request.join.empty() || !request.watch.empty()) own.match = {};
    program = std::make_unique<Program>(own);
  } catch (const std::exception&) {
    // The game never started (no display, say): no recording of it.
    if (recording) {
      recording.reset();
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
    throw;
  }
  if (!request.join.empty() || !request.watch.empty()) {
    std::string why;
    NetworkRequest net{"", net::kDefaultPort, options.input_delay, options.password};
    net.watch = !request.watch.empty();
    net::SplitAddress(net.watch ? request.watch : request.join, net.address, net.port);
    if (!PlayAsGuest(*program, net, why)) {
      // The network game is over: the player goes on with a local one.
      if (!why.empty()) std::fprintf(stderr, "zorvane: %s; a local game follows\n", why.c_str());
      program.reset();
      if (recording) recording->Finish();
      LaunchRequest local = request;
      local.join.clear();
      local.watch.clear();
      options.startup_problems.clear();  // shown already
      return PlayRecorded(options, local, why);
    }
  } else if (request.host) {
    NetworkRequest net{"", net::kDefaultPort, options.input_delay, options.password};
    if (!request.host->empty()) net::SplitListenAddress(*request.host, net.address, net.port);
    std::fprintf(stderr, "zorvane: hosting a network game on port %u\n", unsigned{net.port});
    RunHosted(*program, net);
  } else {
    program->Run();
  }
  const std::string state = program->End();
  if (recording) {
    recording->Finish();
    if (recording->Failed())
      std::fprintf(stderr, "zorvane: the recording %s is incomplete: a write failed\n", path.c_str());
  }
  return WriteStateAtExit(request.dump_at_exit, state);
}

}  // namespace

std::optional<int> ParseProgramCommandLine(int argc, char** argv, LaunchRequest& out) {
  CLI::App app("A space fight for two pilots at one keyboard.", argc > 0 ? argv[0] : "zorvane");
  app.name(std::filesystem::path(argc > 0 ? argv[0] : "zorvane").filename().string());
  AddVersionFlag(app);
  bool fullscreen = false, windowed = false;
  std::string size;
  auto* full = app.add_flag("--fullscreen", fullscreen, "Fill the screen (the default)");
  app.add_flag("--windowed", windowed, "Play in a window")->excludes(full);
  app.add_option("--size", size, "The window's size when windowed, e.g. 1280x720")
      ->check(CLI::Validator(
          [](std::string& v) -> std::string {
            std::smatch m;
            if (!std::regex_match(v, m, std::regex("([0-9]{3,5})x([0-9]{3,5})")))
              return "must be WIDTHxHEIGHT, such as 1280x720";
            const int w = std::stoi(m[1]), h = std::stoi(m[2]);
            if (w < 320 || h < 240 || w > 16384 || h > 16384) return "must be from 320x240 to 16384x16384";
            return {};
          },
          "WxH"));
  app.add_option("--data", out.data, "The folder that holds 3dModels")
      ->check(CLI::ExistingDirectory)
      ->check(CLI::Validator(
          [](std::string& folder) -> std::string {
            // A folder named outright is the one meant: no quiet fall back
            // to the other places.
            if (!HoldsModels(folder)) return folder + " holds no 3dModels folder";
            return {};
          },
          "DIR"));
  app.add_option("--config", out.config, "The settings file to use instead of the usual one");
  app.add_option(
         "--replay", out.replay,
         "Watch a recording (Space pauses, the Right arrow held plays four times as fast, Escape leaves)")
      ->check(CLI::Validator(
          [](std::string& path) -> std::string {
            // Named with the reason (a loop of links is not a missing file);
            // what the file holds is checked as it is read.
            struct stat info {};
            if (::stat(path.c_str(), &info) != 0) return "cannot read " + path + ": " + std::strerror(errno);
            return {};
          },
          "FILE"));
  auto* host = app.add_option("--host", out.host,
                              "Host a network game at [ADDRESS:]PORT (default: every address of this machine, port " +
                                  std::to_string(net::kDefaultPort) + "): a guest who joins flies pilot 2")
                   ->expected(0, 1);
  auto* join = app.add_option("--join", out.join, "Join the network game at HOST[:PORT] and fly pilot 2")->excludes(host);
  app.add_option("--watch", out.watch, "Watch the network game at HOST[:PORT] (Escape opens the way out)")
      ->excludes(host)
      ->excludes(join);
  app.add_option("--password", out.password,
                 "A network game's password: asked of guests and watchers when hosting, given to the host when "
                 "joining or watching");
  app.add_option("--dump-at-exit", out.dump_at_exit,
                 "At the end, write the game's state to FILE as zorvane-sim's dump prints it");
  if (const auto status = ParseCommandLine(app, argc, argv)) return status;
  if (host->count() > 0 && !out.host) out.host = "";
  if (!out.replay.empty() && (out.host || !out.join.empty() || !out.watch.empty())) {
    std::fprintf(stderr, "%s: --replay watches a recording alone: not with --host, --join or --watch\n",
                 app.get_name().c_str());
    return 2;
  }
  if (fullscreen) out.fullscreen = true;
  if (windowed) out.fullscreen = false;
  if (!size.empty()) std::sscanf(size.c_str(), "%dx%d", &out.width, &out.height);
  return std::nullopt;
}

ProgramOptions OptionsFor(Build build, const LaunchRequest& request, SettingsFile& settings,
                          const DataSearch& data) {
  const Settings& s = settings.settings;
  ProgramOptions options;
  options.build = build;
  options.settings = &settings;
  options.fullscreen = request.fullscreen.value_or(s.window_mode == WindowMode::Fullscreen);
  options.width = request.width ? request.width : s.window_width;
  options.height = request.height ? request.height : s.window_height;
  options.vsync = s.vsync;
  options.max_fps = s.max_fps;
  options.pilot_markers = s.show_pilot_markers;
  options.smooth_motion = s.smooth_motion;
  options.render_scale = s.render_scale;
  options.volume = static_cast<float>(s.volume) / 100.0f;
  options.mute = s.mute;
  options.mute_key = s.mute_key;
  options.show_controls = settings.created;
  options.keys = KeyBindings(s);
  options.match = {s.match_length, s.kill_limit, s.pilots_keep_ships, s.clock_starts_with_match};
  options.input_delay = s.input_delay;
  options.password = request.password.value_or(s.password);
  // The working folder's models keep their names as given (and so the
  // messages that name them); another folder is named in full.
  std::error_code ec;
  const std::filesystem::path working = std::filesystem::current_path(ec);
  const std::filesystem::path folder = data.found.value_or(working);
  if (!std::filesystem::equivalent(folder, working, ec)) options.data_root = folder;
  options.about_url = AboutUrl(ZORVANE_ABOUT_URL, folder.string());
  return options;
}

std::vector<std::string> StartupProblems(const SettingsFile& settings, const DataSearch& data, bool terminal) {
  std::vector<std::string> out;
  if (!data.found) out.push_back(data.Failure());
  if (!terminal && !settings.problems.empty()) {
    std::string text = "The settings have problems (the game uses the defaults for what is bad):";
    for (const std::string& problem : settings.problems) text += "\n" + problem;
    out.push_back(text);
  }
  return out;
}

std::string AboutUrl(const std::string& configured, const std::string& folder) {
  if (!configured.empty()) return configured;
  return "file://" + PercentEncodedPath((std::filesystem::path(folder) / "about.html").string());
}

int WriteStateAtExit(const std::string& path, const std::string& state) {
  if (path.empty()) return 0;
  std::ofstream out(path, std::ios::binary);
  out << state << '\n';
  if (out.flush()) return 0;
  std::fprintf(stderr, "zorvane: cannot write the state to %s\n", path.c_str());
  return 1;
}

int RunProgram(Build build, int argc, char** argv) {
  LaunchRequest request;
  if (const auto status = ParseProgramCommandLine(argc, argv, request)) return *status;
  SettingsFile settings = LoadSettings(request.config.empty() ? DefaultSettingsPath() : std::filesystem::path(request.config));
  // Said at once, whether a window opens or not (without a terminal, a box
  // says it again once the window shows).
  for (const std::string& problem : settings.problems) std::fprintf(stderr, "zorvane: %s\n", problem.c_str());
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  const DataSearch data = FindDataFolder(ProcessDataPlaces(request.data));
  try {
    ProgramOptions options = OptionsFor(build, request, settings, data);
    // Said at once too, in case no window opens.
    if (!data.found) std::fprintf(stderr, "zorvane: %s\n", data.Failure().c_str());
    options.startup_problems = StartupProblems(settings, data, terminal);
    if (!data.found) {
      // Nothing can be played without the models: the player is told once
      // and the program ends, before a window opens.
      for (const std::string& problem : options.startup_problems) ShowSystemBox(problem);
      return 1;
    }
    if (!request.replay.empty()) return WatchReplay(options, request.replay, request.dump_at_exit);
    return PlayRecorded(options, request);
  } catch (const NoDisplayError& e) {
    std::fprintf(stderr, "zorvane: cannot start: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvane: %s\n", e.what());
    return 1;
  }
}

}  // namespace zv
