/*
 * Loads the player's settings from a TOML file and writes changes back into it. LoadSettings
 * parses the text, lets Reader fill a Settings value by value, and notes in on_disk and may_save
 * what a later save may do. SaveSettings compares the current settings with on_disk, edits the
 * differing values into the file's present text, and replaces the file once the new text reads
 * back as expected. Values, a list of paths with their TOML texts, is the form used for these
 * comparisons. A new setting therefore needs its place in ReadSettings, Values and SettingsText
 * alike.
 */
#include "settings/settings.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <optional>
#include <system_error>

#include "assets/data_file.h"
#include "settings/parse_errors.h"
#include "settings/settings_checks.h"
#include "settings/toml_text.h"

namespace zv {
namespace {

// Reads the settings out of a parsed file, value by value; a value of the
// wrong kind or out of range is a problem and keeps its default.
class Reader {
 public:
  // The table, the file name and the problem list are held by reference and must outlive the
  // Reader.
  Reader(const toml::table& table, const std::string& file, std::vector<std::string>& problems)
      : table_(table), file_(file), problems_(problems) {}

  // A setting missing from the file is no problem: `out` keeps what it held, as in the other
  // readers here. The value is checked as int64_t before it is narrowed, so a huge number is
  // reported and does not wrap into the range. The is_integer test is needed because value() also
  // converts other kinds, such as 60.0.
  void Whole(std::string_view path, int& out, int lo, int hi) {
    const toml::node* n = Find(path);
    if (!n) return;
    const auto v = n->value<int64_t>();
    if (!n->is_integer() || !v || *v < lo || *v > hi)
      return Problem(*n, path, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = static_cast<int>(*v);
  }
  // A whole number, one of `allowed`, which `said` lists for the player.
  void OneOf(std::string_view path, int& out, std::initializer_list<int> allowed, const char* said) {
    const toml::node* n = Find(path);
    if (!n) return;
    // An optional without a value equals none of the allowed numbers, so text or a table runs
    // through the loop and ends at the problem below.
    const auto v = n->value<int64_t>();
    for (const int a : allowed)
      if (n->is_integer() && v == a) {
        out = a;
        return;
      }
    Problem(*n, path, std::string("must be ") + said);
  }
  void Flag(std::string_view path, bool& out) {
    const toml::node* n = Find(path);
    if (!n) return;
    if (!n->is_boolean()) return Problem(*n, path, "must be true or false");
    out = n->value<bool>().value_or(out);
  }
  void Text(std::string_view path, std::string& out) {
    const toml::node* n = Find(path);
    if (!n) return;
    if (!n->is_string()) return Problem(*n, path, "must be text in double quotes");
    out = *n->value<std::string>();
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
    // The names are gathered aside and handed over at the end, so one bad item leaves the whole
    // default list in place and not half of a new one.
    std::vector<std::string> names;
    if (NamesAKey(*n)) names.push_back(*n->value<std::string>());
    if (const toml::array* list = n->as_array())
      for (const toml::node& item : *list) {
        // The problem is reported at the item, so in a list spread over several lines the player
        // is sent to the line of the bad key.
        if (!NamesAKey(item)) return Problem(item, path, "must name keys, such as [\"S\", \"Down\"]");
        names.push_back(*item.value<std::string>());
      }
    // Reached by an empty list as well as by a value that is neither a key name nor a list.
    if (names.empty()) return Problem(*n, path, "must name keys, such as [\"S\", \"Down\"]");
    out = names;
  }
  // "auto" (kAutoRenderScale), or a number from 0.5 to 1.
  void Scale(std::string_view path, double& out) {
    const toml::node* n = Find(path);
    if (!n) return;
    // value<double> converts whole numbers too, so both 1 and 1.0 are accepted. A plain 0 is
    // refused although kAutoRenderScale is 0: in the file, automatic scaling is chosen by the word
    // "auto".
    const std::optional<double> v = n->value<double>();
    if (n->value<std::string>() == "auto")
      out = Settings::kAutoRenderScale;
    else if ((n->is_floating_point() || n->is_integer()) && v && *v >= 0.5 && *v <= 1)
      out = *v;
    else
      Problem(*n, path, "must be \"auto\" or a number from 0.5 to 1");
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
  // Follows a dotted path such as "keys.pilot1.fire" through the nested tables; null when a part
  // of it is missing.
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

// These names pair by index with the pointers from Commands below, so both lists must keep the
// same order and length. A swap in one of them would read and save keys under the wrong command.
constexpr const char* kCommandNames[] = {"turn_right", "turn_left", "forward", "backward", "fire"};

// The pointers lead into `k`, which must live as long as they are used. ReadSettings writes
// through them, while Values and SettingsText read.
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

// Paired by index with MenuCommands, as the pilots' names are with Commands.
constexpr const char* kMenuCommandNames[] = {"next", "previous", "choose", "toggle"};

std::array<std::vector<std::string>*, 4> MenuCommands(MenuKeyNames& k) {
  return {&k.next, &k.previous, &k.choose, &k.toggle};
}

// Values that are missing or bad leave `s` as it came in, so the callers pass one that holds the
// defaults. Every setting is tried even after a problem, and the player gets all complaints at
// once.
void ReadSettings(const toml::table& table, const std::string& file, Settings& s, std::vector<std::string>& problems) {
  Reader r(table, file, problems);
  r.Mode("window.mode", s.window_mode);
  r.Whole("window.width", s.window_width, 320, 16384);
  r.Whole("window.height", s.window_height, 240, 16384);
  r.Flag("display.vsync", s.vsync);
  r.Whole("display.max_fps", s.max_fps, 0, 1000);
  r.Flag("display.show_pilot_markers", s.show_pilot_markers);
  r.Flag("display.smooth_motion", s.smooth_motion);
  r.Scale("display.render_scale", s.render_scale);
  r.Whole("sound.volume", s.volume, 0, 100);
  r.Flag("sound.mute", s.mute);
  for (int pilot = 0; pilot < 2; ++pilot) {
    // Pilots count from 0 in the array and from 1 in the file: keys[0] is read from [keys.pilot1].
    const auto commands = Commands(s.keys[static_cast<size_t>(pilot)]);
    for (size_t c = 0; c < commands.size(); ++c)
      r.Key("keys.pilot" + std::to_string(pilot + 1) + "." + kCommandNames[c], *commands[c]);
  }
  const auto menu = MenuCommands(s.menu_keys);
  for (size_t c = 0; c < menu.size(); ++c) r.Keys(std::string("keys.menu.") + kMenuCommandNames[c], *menu[c]);
  r.Key("keys.mute", s.mute_key);
  r.OneOf("match.length", s.match_length, {60, 100, 180, 300}, "60, 100, 180 or 300");
  r.Whole("match.kill_limit", s.kill_limit, 0, 999);
  r.Flag("match.pilots_keep_ships", s.pilots_keep_ships);
  r.Flag("match.clock_starts_with_match", s.clock_starts_with_match);
  r.Whole("net.input_delay", s.input_delay, 0, 4);
  r.Text("net.password", s.password);
}

// The largest settings file read.
constexpr size_t kLargestSettingsFile = kMiB;

// A settings file's text and its parse.
struct ParsedFile {
  std::string text;
  toml::table table;
};

// Reads and parses the file; on failure a problem naming the file (and the
// line, where there is one) and nothing.
std::optional<ParsedFile> ParseFile(const std::string& name, std::vector<std::string>& problems) {
  // The text is kept beside the table because SaveSettings edits the text itself, which is how
  // comments and order survive. Each way out with nullopt has added a problem first; SaveSettings
  // relies on that when it takes the front one.
  ParsedFile out;
  try {
    const std::vector<unsigned char> bytes = ReadDataFile(name, kLargestSettingsFile);
    out.text.assign(bytes.begin(), bytes.end());
  } catch (const std::exception& e) {
    problems.push_back(e.what());
    return std::nullopt;
  }
  // Checked on the raw text before the parser runs, so deep nesting is answered with a line and
  // the limit. A result of 0 lets the file through.
  if (const int line = TooDeepLine(out.text)) {
    problems.push_back(name + ":" + std::to_string(line) + ": nested more than " +
                       std::to_string(kDeepestNesting) + " levels deep (tables, dotted keys, arrays)");
    return std::nullopt;
  }
  try {
    out.table = toml::parse(out.text, name);
  } catch (const toml::parse_error& e) {
    problems.push_back(name + ":" + std::to_string(e.source().begin.line) + ": " + PlainParseError(e.description()));
    return std::nullopt;
  }
  return out;
}

// The settings a parsed file gives, whatever its problems.
Settings ReadBack(const toml::table& table, const std::string& name) {
  // Starts from the defaults and drops the problems. SaveSettings reads the text before and after
  // an edit through here, so a bad value counts as its default on both sides.
  Settings s;
  std::vector<std::string> ignored;
  ReadSettings(table, name, s, ignored);
  return s;
}

std::string RenderScaleText(double scale) {
  if (scale == Settings::kAutoRenderScale) return "\"auto\"";
  std::ostringstream t;
  // The stream writes six significant digits: 0.75 gives "0.75", and 1 gives "1", which becomes
  // "1.0" below. Two scales that differ only beyond the sixth digit have the same text and do not
  // count as a change.
  t << scale;
  // A whole number stays a number in TOML either way; 1.0 reads as meant.
  return t.str().find('.') == std::string::npos ? t.str() + ".0" : t.str();
}

std::string KeyList(const std::vector<std::string>& names) {
  std::string out = "[";
  for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + Quoted(names[i]);
  return out + "]";
}

// Every setting by its path, as TOML text.
std::vector<SettingValue> Values(Settings s) {
  // `s` is a copy because Commands and MenuCommands hand out pointers to non-const members. The
  // texts must be valid TOML as they stand, since SaveSettings passes them on to be written into
  // the file. The paths and their order are the same for any settings, and SameTexts depends on
  // that order.
  std::vector<SettingValue> out = {
      {"window.mode", s.window_mode == WindowMode::Fullscreen ? "\"fullscreen\"" : "\"windowed\""},
      {"window.width", std::to_string(s.window_width)},
      {"window.height", std::to_string(s.window_height)},
      {"display.vsync", s.vsync ? "true" : "false"},
      {"display.max_fps", std::to_string(s.max_fps)},
      {"display.show_pilot_markers", s.show_pilot_markers ? "true" : "false"},
      {"display.smooth_motion", s.smooth_motion ? "true" : "false"},
      {"display.render_scale", RenderScaleText(s.render_scale)},
      {"sound.volume", std::to_string(s.volume)},
      {"sound.mute", s.mute ? "true" : "false"},
      {"keys.mute", Quoted(s.mute_key)},
      {"match.length", std::to_string(s.match_length)},
      {"match.kill_limit", std::to_string(s.kill_limit)},
      {"match.pilots_keep_ships", s.pilots_keep_ships ? "true" : "false"},
      {"match.clock_starts_with_match", s.clock_starts_with_match ? "true" : "false"},
      {"net.input_delay", std::to_string(s.input_delay)},
      {"net.password", Quoted(s.password)},
  };
  for (int pilot = 0; pilot < 2; ++pilot) {
    const auto commands = Commands(s.keys[static_cast<size_t>(pilot)]);
    for (size_t c = 0; c < commands.size(); ++c)
      out.push_back({"keys.pilot" + std::to_string(pilot + 1) + "." + kCommandNames[c], Quoted(*commands[c])});
  }
  const auto menu = MenuCommands(s.menu_keys);
  for (size_t c = 0; c < menu.size(); ++c)
    out.push_back({std::string("keys.menu.") + kMenuCommandNames[c], KeyList(*menu[c])});
  return out;
}

// The settings that differ between two sets, with their new values.
std::vector<SettingValue> Changes(const Settings& before, const Settings& after) {
  // Compares the TOML texts and not the members, so a setting that Values leaves out would not be
  // noticed as changed and its new value would not reach an existing file.
  const std::vector<SettingValue> old_values = Values(before);
  std::vector<SettingValue> out;
  for (const SettingValue& v : Values(after))
    for (const SettingValue& old : old_values)
      if (old.path == v.path && old.text != v.text) out.push_back(v);
  return out;
}

// Two lists are the same when they agree entry by entry in order; lists of different length are
// not, as std::equal is given both ends.
bool SameTexts(const std::vector<SettingValue>& a, const std::vector<SettingValue>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const SettingValue& x, const SettingValue& y) { return x.path == y.path && x.text == y.text; });
}

}  // namespace

std::filesystem::path DefaultSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  // A relative or empty XDG_CONFIG_HOME is passed over, as the XDG rules ask for an absolute path.
  // With no usable HOME either, the folder is taken relative to the working directory.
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
  // Only ENOENT means that there is no file. Any other failure of stat, such as a folder that may
  // not be entered, goes on to ParseFile, so that a file which exists but cannot be reached is not
  // taken for a first start.
  if (struct stat info {}; ::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
    if (const std::string error = SaveSettings(out); !error.empty()) out.problems.push_back(error);
    out.created = true;
    return out;
  }
  // Unknown settings and keys bound twice are collected apart from the problems, because they must
  // not stop a save.
  std::vector<std::string> notes;
  if (const auto table = ParseFile(path.string(), out.problems)) {
    ReadSettings(table->table, path.string(), out.settings, out.problems);
    // Settings the file does not name count as on disk with their defaults, so a save does not add
    // them until they change.
    out.on_disk = out.settings;
    std::vector<std::string> known;
    for (const SettingValue& v : Values(Settings{})) known.push_back(v.path);
    notes = UnknownSettings(table->table, path.string(), known);
    for (const std::string& twice : KeysBoundTwice(out.settings)) notes.push_back(path.string() + ": " + twice);
  }
  // Must be decided before the notes join the list below; otherwise a single unknown setting would
  // bar the file from being saved. A file that failed to parse has left a problem here and is
  // barred, with the defaults standing.
  out.may_save = out.problems.empty();
  out.problems.insert(out.problems.end(), notes.begin(), notes.end());
  return out;
}

std::string SettingsText(const Settings& s) {
  std::ostringstream t;
  // The order of the sections matters: a value belongs to the last heading above it. The mute key
  // has to stand directly under [keys], since after the pilots' tables it would be read as
  // keys.pilot2.mute.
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
    << "max_fps = " << s.max_fps << "\n"
    << "# Show \"1\" and \"2\" at the pilots' ships.\n"
    << "show_pilot_markers = " << (s.show_pilot_markers ? "true" : "false") << "\n"
    << "# Draw motion between the game's ticks (up to 1/60 s behind the newest);\n"
    << "# false draws the newest tick.\n"
    << "smooth_motion = " << (s.smooth_motion ? "true" : "false") << "\n"
    << "# The share of the window's size the arena is drawn at, 0.5 to 1, or \"auto\":\n"
    << "# lowered when frames take too long, raised again when there is room.\n"
    << "# The HUD and texts are always drawn at full size.\n"
    << "render_scale = " << RenderScaleText(s.render_scale) << "\n\n"
    << "[sound]\n"
    << "# Master volume, 0 to 100; mute: no sound (the mute key below switches it).\n"
    << "volume = " << s.volume << "\nmute = " << (s.mute ? "true" : "false") << "\n\n"
    << "[match]\n"
    << "# A match's length in seconds: 60, 100, 180 or 300.\n"
    << "length = " << s.match_length << "\n"
    << "# The match ends when a pilot has this many kills; 0: no limit.\n"
    << "kill_limit = " << s.kill_limit << "\n"
    << "# A pilot's ship made anew (F1, F2, after it was destroyed) stays the pilot's\n"
    << "# instead of flying under the bot until the next match.\n"
    << "pilots_keep_ships = " << (s.pilots_keep_ships ? "true" : "false") << "\n"
    << "# The match ends when the clock on screen runs out (it stands still under the\n"
    << "# menu), and choosing a match starts it afresh.\n"
    << "clock_starts_with_match = " << (s.clock_starts_with_match ? "true" : "false") << "\n\n"
    << "[net]\n"
    << "# In a network game: ticks (1/60 s) between a key and its effect, 0 to 4.\n"
    << "# More means fewer corrections of the other ship's moves on your screen.\n"
    << "input_delay = " << s.input_delay << "\n"
    << "# When hosting: a guest must give it; when joining: given to the host.\n"
    << "# It never crosses the network. Empty: none.\n"
    << "password = " << Quoted(s.password) << "\n\n"
    << "# Keys by the name of their place on a US keyboard, as \"D\", \"Right\", \"Up\"\n"
    << "# or \"Keypad 3\"; the same places work under every layout, and a letter\n"
    << "# key also works by the letter it types. Game pads are not set here.\n"
    << "[keys]\n"
    << "# Switches the sound off and on again.\n"
    << "mute = " << Quoted(s.mute_key) << "\n\n";
  for (int pilot = 0; pilot < 2; ++pilot) {
    t << "[keys.pilot" << pilot + 1 << "]\n";
    // A copy, because Commands wants a set of names it may hand out for writing and `s` is const.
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
  for (size_t c = 0; c < menu_commands.size(); ++c)
    t << kMenuCommandNames[c] << " = " << KeyList(*menu_commands[c]) << "\n";
  return t.str();
}

std::string SaveSettings(SettingsFile& file) {
  const std::string name = file.path.string();
  if (!file.may_save) return name + " has problems and is left as it is";
  std::error_code ec;
  // The overload with an error code does not throw. Whether the save worked is decided by the
  // result of ReplaceFile further down.
  std::filesystem::create_directories(file.path.parent_path(), ec);
  std::string text;
  // Looked up anew on each save: a file deleted while the game ran is written whole again, with
  // the current settings and all the comments.
  if (struct stat info {}; ::stat(file.path.c_str(), &info) != 0 && errno == ENOENT) {
    text = SettingsText(file.settings);
  } else {
    std::vector<std::string> problems;
    // The file is read again and not taken from the load, so edits the player made in the meantime
    // are kept. If it no longer parses, the save stops here, even when there is nothing to change.
    const auto before = ParseFile(name, problems);
    if (!before) return problems.front() + "; the file is left as it is";
    // Compared with on_disk, not with the text just read. If the player edits max_fps in the file
    // while the game changes the volume from 100 to 80, only the volume is written and the new
    // max_fps stays.
    const std::vector<SettingValue> changes = Changes(file.on_disk, file.settings);
    if (changes.empty()) return {};
    text = WithValues(before->text, before->table, changes);
    // The new text must read back as the old one with the changes made.
    std::vector<SettingValue> expected = Values(ReadBack(before->table, name));
    // What the file must say afterwards: its present values, with each changed one replaced by its
    // new text.
    for (SettingValue& v : expected)
      for (const SettingValue& change : changes)
        if (change.path == v.path) v.text = change.text;
    Settings after;
    try {
      // The edited text is parsed in memory first. If the edit broke the syntax, the save ends
      // here and the file on disk has not been touched.
      const toml::table written = toml::parse(text, name);
      after = ReadBack(written, name);
    } catch (const toml::parse_error&) {
      return "cannot update " + name + " in place; it is left as it is";
    }
    // Text that parses can still be wrong, for instance when a value landed in another table or
    // upset a neighbour. Every known setting is compared, not just the changed ones.
    if (!SameTexts(Values(after), expected)) return "cannot update " + name + " in place; it is left as it is";
  }
  if (std::string error = ReplaceFile(name, text); !error.empty()) return error;
  // Moved forward only after the write succeeded. After a failed save the differences remain, and
  // the next save tries them again.
  file.on_disk = file.settings;
  return {};
}

}  // namespace zv
