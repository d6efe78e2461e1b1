// The two screens the program shows over the game: the controls (every key
// in force, read from the settings) and the options (the settings a player
// changes while playing). Both are driven by a few keys: up and down choose
// a row, left and right change its value, Enter acts on it, Escape leaves.
// The options screen edits a copy of the settings; the program applies and
// saves each change as it is made.
#pragma once

#include <string>
#include <vector>

#include "render/panel_screen.h"
#include "settings/settings.h"

namespace zv {

// The program's own keys for its screens.
inline constexpr const char* kControlsKeyName = "F3";
inline constexpr const char* kOptionsKeyName = "F4";

// The controls screen for these settings.
PanelScreen ControlsScreen(const Settings& settings);

// What a key does on a screen.
enum class ScreenKey { Up, Down, Left, Right, Choose, Leave };

class OptionsScreen {
 public:
  // `match_locked`: the match options are shown but not changed (a network
  // game plays the host's).
  OptionsScreen(const Settings& settings, bool match_locked);

  // A key on the screen; false when it leaves the screen. While the screen
  // waits for a pilot's new key, Leave gives up waiting instead.
  bool Press(ScreenKey key);
  // While waiting for a pilot's new key: the key pressed, by its settings
  // name. A key already bound to another command is refused on the spot and
  // the old key stays.
  void KeyPressed(const std::string& name);
  bool WaitingForKey() const { return waiting_; }

  const Settings& Edited() const { return settings_; }
  PanelScreen Screen() const;

 private:
  enum class Row {
    Volume, Mute, WindowMode, MaxFps, Vsync, PilotMarkers, PilotKey, MatchLength, KillLimit, KeepShips,
    ClockWithMatch
  };
  struct Line {
    Row row;
    int pilot = 0, command = 0;  // PilotKey rows: 0 or 1, and 0 to 4
  };
  void Change(int step);
  std::string& KeyOf(const Line& line);

  Settings settings_;
  bool match_locked_;
  std::vector<Line> lines_;
  int selected_ = 0;
  bool waiting_ = false;
  std::string note_;
};

}  // namespace zv
