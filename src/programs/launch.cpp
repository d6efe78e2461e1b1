#include "programs/launch.h"

#include <cstdio>
#include <regex>

#include "platform/command_line.h"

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
  app.add_option("--data", out.data, "The folder that holds 3dModels");
  app.add_option("--config", out.config, "The settings file to use instead of the usual one");
  if (const auto status = ParseCommandLine(app, argc, argv)) return status;
  if (fullscreen) out.fullscreen = true;
  if (windowed) out.fullscreen = false;
  if (!size.empty()) std::sscanf(size.c_str(), "%dx%d", &out.width, &out.height);
  return std::nullopt;
}

ProgramOptions OptionsFor(Build build, const LaunchRequest& request, SettingsFile& settings, const DataSearch& data) {
  const Settings& s = settings.settings;
  ProgramOptions options;
  options.build = build;
  options.settings = &settings;
  options.fullscreen = request.fullscreen.value_or(s.window_mode == WindowMode::Fullscreen);
  options.width = request.width ? request.width : s.window_width;
  options.height = request.height ? request.height : s.window_height;
  options.vsync = s.vsync;
  options.max_fps = s.max_fps;
  options.volume = static_cast<float>(s.volume) / 100.0f;
  options.mute = s.mute;
  options.keys = KeyBindings(s);
  // The working folder's models keep their names as given (and so the
  // messages that name them); another folder is named in full.
  std::error_code ec;
  const std::filesystem::path working = std::filesystem::current_path(ec);
  const std::filesystem::path folder = data.found.value_or(working);
  if (!std::filesystem::equivalent(folder, working, ec)) options.data_root = folder;
  options.about_url = AboutUrl(ZORVANE_ABOUT_URL, folder.string());
  return options;
}

std::string AboutUrl(const std::string& configured, const std::string& folder) {
  if (!configured.empty()) return configured;
  return "file://" + PercentEncodedPath((std::filesystem::path(folder) / "about.html").string());
}

}  // namespace zv
