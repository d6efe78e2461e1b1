#include "settings/settings.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <toml++/toml.h>

namespace zv {
namespace {

// Reads the settings out of a parsed file, value by value; a value of the
// wrong kind or out of range is a problem and keeps its default.
class Reader {
 public:
  Reader(const toml::table& table, const std::string& file, std::vector<std::string>& problems)
      : table_(table), file_(file), problems_(problems) {}

  void Whole(std::string_view path, int& out, int lo, int hi) {
    const toml::node* n = Find(path);
    if (!n) return;
    const auto v = n->value<int64_t>();
    if (!n->is_integer() || !v || *v < lo || *v > hi)
      return Problem(*n, path, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = static_cast<int>(*v);
  }
  void Flag(std::string_view path, bool& out) {
    const toml::node* n = Find(path);
    if (!n) return;
    if (!n->is_boolean()) return Problem(*n, path, "must be true or false");
    out = n->value<bool>().value_or(out);
  }
  void Key(std::string_view path, std::string& out) {
    const toml::node* n = Find(path);
    if (!n) return;
    if (!NamesAKey(*n)) return Problem(*n, path, "must name a key, such as \"D\", \"Right\" or \"Keypad 3\"");
    out = *n->value<std::string>();
  }
  // One key name, or a list of one or more.
  void Keys(std::string_view path, std::vector<std::string>& out) {
    const toml::node* n = Find(path);
    if (!n) return;
    std::vector<std::string> names;
    if (NamesAKey(*n)) names.push_back(*n->value<std::string>());
    if (const toml::array* list = n->as_array())
      for (const toml::node& item : *list) {
        if (!NamesAKey(item)) return Problem(item, path, "must name keys, such as [\"S\", \"Down\"]");
        names.push_back(*item.value<std::string>());
      }
    if (names.empty()) return Problem(*n, path, "must name keys, such as [\"S\", \"Down\"]");
    out = names;
  }
  void Mode(std::string_view path, WindowMode& out) {
    const toml::node* n = Find(path);
    if (!n) return;
    const auto v = n->value<std::string>();
    if (v == "fullscreen")
      out = WindowMode::Fullscreen;
    else if (v == "windowed")
      out = WindowMode::Windowed;
    else
      Problem(*n, path, "must be \"fullscreen\" or \"windowed\"");
  }

 private:
  const toml::node* Find(std::string_view path) const { return table_.at_path(path).node(); }
  // A string that SDL knows as the name of a key's place.
  static bool NamesAKey(const toml::node& n) {
    const auto v = n.value<std::string>();
    return n.is_string() && v && SDL_GetScancodeFromName(v->c_str()) != SDL_SCANCODE_UNKNOWN;
  }
  void Problem(const toml::node& n, std::string_view path, const std::string& what) {
    problems_.push_back(file_ + ":" + std::to_string(n.source().begin.line) + ": " + std::string(path) + " " + what);
  }

  const toml::table& table_;
  const std::string& file_;
  std::vector<std::string>& problems_;
};

constexpr const char* kCommandNames[] = {"turn_right", "turn_left", "forward", "backward", "fire"};

std::array<std::string*, 5> Commands(PilotKeyNames& k) {
  return {&k.turn_right, &k.turn_left, &k.forward, &k.backward, &k.fire};
}

// A TOML string: key names such as "\\" need escapes.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

constexpr const char* kMenuCommandNames[] = {"next", "previous", "choose", "toggle"};

std::array<std::vector<std::string>*, 4> MenuCommands(MenuKeyNames& k) {
  return {&k.next, &k.previous, &k.choose, &k.toggle};
}

void ReadSettings(const toml::table& table, const std::string& file, SettingsFile& out) {
  Reader r(table, file, out.problems);
  Settings& s = out.settings;
  r.Mode("window.mode", s.window_mode);
  r.Whole("window.width", s.window_width, 320, 16384);
  r.Whole("window.height", s.window_height, 240, 16384);
  r.Flag("display.vsync", s.vsync);
  r.Whole("display.max_fps", s.max_fps, 0, 1000);
  r.Whole("sound.volume", s.volume, 0, 100);
  r.Flag("sound.mute", s.mute);
  for (int pilot = 0; pilot < 2; ++pilot) {
    const auto commands = Commands(s.keys[static_cast<size_t>(pilot)]);
    for (size_t c = 0; c < commands.size(); ++c)
      r.Key("keys.pilot" + std::to_string(pilot + 1) + "." + kCommandNames[c], *commands[c]);
  }
  const auto menu = MenuCommands(s.menu_keys);
  for (size_t c = 0; c < menu.size(); ++c) r.Keys(std::string("keys.menu.") + kMenuCommandNames[c], *menu[c]);
  r.Key("keys.mute", s.mute_key);
}

}  // namespace

std::filesystem::path DefaultSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (config && *config == '/') {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = ".config";
  }
  return base / "zorvane" / "settings.toml";
}

SettingsFile LoadSettings(const std::filesystem::path& path) {
  SettingsFile out;
  out.path = path;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (const std::string error = SaveSettings(out); !error.empty()) out.problems.push_back(error);
    return out;
  }
  try {
    const toml::table table = toml::parse_file(path.string());
    ReadSettings(table, path.string(), out);
  } catch (const toml::parse_error& e) {
    out.problems.push_back(path.string() + ":" + std::to_string(e.source().begin.line) + ": " +
                           std::string(e.description()));
  }
  out.may_save = out.problems.empty();
  return out;
}

std::string SettingsText(const Settings& s) {
  std::ostringstream t;
  t << "# Zorvane's settings. Delete this file to get the defaults back.\n\n"
    << "[window]\n"
    << "# \"fullscreen\" or \"windowed\"; Alt+Enter and F11 switch between them.\n"
    << "mode = \"" << (s.window_mode == WindowMode::Fullscreen ? "fullscreen" : "windowed") << "\"\n"
    << "# The window's size in pixels when windowed.\n"
    << "width = " << s.window_width << "\nheight = " << s.window_height << "\n\n"
    << "[display]\n"
    << "# Wait for the display between frames.\n"
    << "vsync = " << (s.vsync ? "true" : "false") << "\n"
    << "# Frames per second at most; 0 makes as many as the machine can.\n"
    << "max_fps = " << s.max_fps << "\n\n"
    << "[sound]\n"
    << "# Master volume, 0 to 100; mute: no sound (the mute key below switches it).\n"
    << "volume = " << s.volume << "\nmute = " << (s.mute ? "true" : "false") << "\n\n"
    << "# Keys by the name of their place on a US keyboard, as \"D\", \"Right\", \"Up\"\n"
    << "# or \"Keypad 3\"; the same places work under every layout, and a letter\n"
    << "# key also works by the letter it types. Game pads are not set here.\n"
    << "[keys]\n"
    << "# Switches the sound off and on again.\n"
    << "mute = " << Quoted(s.mute_key) << "\n\n";
  for (int pilot = 0; pilot < 2; ++pilot) {
    t << "[keys.pilot" << pilot + 1 << "]\n";
    PilotKeyNames keys = s.keys[static_cast<size_t>(pilot)];
    const auto commands = Commands(keys);
    for (size_t c = 0; c < commands.size(); ++c)
      t << kCommandNames[c] << " = " << Quoted(*commands[c]) << "\n";
    t << "\n";
  }
  t << "[keys.menu]\n"
    << "# Lists of keys: next and previous move the highlight, choose carries out\n"
    << "# the highlighted entry, toggle shows and hides the menu.\n";
  MenuKeyNames menu = s.menu_keys;
  const auto menu_commands = MenuCommands(menu);
  for (size_t c = 0; c < menu_commands.size(); ++c) {
    t << kMenuCommandNames[c] << " = [";
    for (size_t i = 0; i < menu_commands[c]->size(); ++i)
      t << (i ? ", " : "") << Quoted((*menu_commands[c])[i]);
    t << "]\n";
  }
  return t.str();
}

std::string SaveSettings(const SettingsFile& file) {
  if (!file.may_save) return file.path.string() + " has problems and is left as it is";
  std::error_code ec;
  std::filesystem::create_directories(file.path.parent_path(), ec);
  const std::filesystem::path temporary = file.path.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << SettingsText(file.settings);
    out.flush();
    if (!out) return "cannot write " + temporary.string();
  }
  std::filesystem::rename(temporary, file.path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return "cannot write " + file.path.string();
  }
  return {};
}

}  // namespace zv
