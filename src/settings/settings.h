// The player's settings, kept in a TOML file under the XDG config folder
// ($XDG_CONFIG_HOME/zorvane/settings.toml, or ~/.config/zorvane/...):
// window mode and size, vsync and frame cap, volume and mute, both pilots'
// keys, the menu's keys and the mute key. A missing file is written with the
// defaults and comments; a damaged or unreadable one is reported (file, line,
// key, or why it cannot be read) and left exactly as it is, with the defaults
// standing in for whatever is bad.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace zv {

enum class WindowMode { Fullscreen, Windowed };

// Key names as SDL names the keys' places ("D", "Right", "Keypad 3").
struct PilotKeyNames {
  std::string turn_right, turn_left, forward, backward, fire;
};

// The menu's keys, any number each: next and previous move the highlight,
// choose carries out the highlighted entry, toggle shows and hides the menu.
struct MenuKeyNames {
  std::vector<std::string> next{"S", "Down"};
  std::vector<std::string> previous{"W", "Up"};
  std::vector<std::string> choose{"U", "Keypad 3", "Return"};
  std::vector<std::string> toggle{"Escape"};
};

struct Settings {
  WindowMode window_mode = WindowMode::Fullscreen;
  int window_width = 1280, window_height = 720;  // the window's size when windowed
  bool vsync = true;
  int max_fps = 60;  // frames per second at most; 0: as many as the machine makes
  bool show_pilot_markers = true;  // "1" and "2" at the pilots' ships
  bool smooth_motion = true;  // motion drawn between ticks; false: the newest tick
  // The share of the window's size the 3D scene is drawn at, 0.5 to 1;
  // kAutoRenderScale: chosen to hold the frame rate.
  static constexpr double kAutoRenderScale = 0;
  double render_scale = kAutoRenderScale;
  int volume = 100;  // master volume, percent
  bool mute = false;
  std::array<PilotKeyNames, 2> keys{{{"D", "A", "W", "S", "U"}, {"Right", "Left", "Up", "Down", "Keypad 3"}}};
  MenuKeyNames menu_keys;
  std::string mute_key = "M";  // switches the sound off and on again
  // The match's rules; all off by default (the match options of match/).
  int match_length = 100;  // seconds: 60, 100, 180 or 300
  int kill_limit = 0;      // 0: none
  bool pilots_keep_ships = false;
  bool clock_starts_with_match = false;
  int input_delay = 2;   // a network game's ticks between a key and its effect
  std::string password;  // a network game's password (empty: none)
};

struct SettingsFile {
  std::filesystem::path path;
  Settings settings;
  // What was wrong in the file, one line each ("FILE:LINE: key: what");
  // settings the game does not know and keys bound twice are named here
  // too, but the file may still be saved then.
  std::vector<std::string> problems;
  // The settings as the file holds them: a save writes only the values
  // that differ from these.
  Settings on_disk;
  // False when the file had problems: it is never overwritten then.
  bool may_save = true;
  // There was no file: it was written with the defaults (the game's first
  // start for this player).
  bool created = false;
};

// $XDG_CONFIG_HOME/zorvane/settings.toml, or ~/.config/zorvane/settings.toml.
std::filesystem::path DefaultSettingsPath();

// Reads the file; a missing file is written with the defaults (a failure to
// write it is a problem too, and the defaults stand).
SettingsFile LoadSettings(const std::filesystem::path& path);

// The settings as a commented TOML text.
std::string SettingsText(const Settings& settings);

// Writes the settings that changed since the file was read or last saved:
// the player's file keeps everything else (comments, order, tables the game
// does not know); a missing file is written whole with the defaults'
// comments. The write is atomic (a temporary file beside the file, then a
// rename) and goes through a symbolic link to the file it names. Refuses
// when the file may not be saved. Returns an empty string on success, else
// what went wrong.
std::string SaveSettings(SettingsFile& file);

}  // namespace zv
