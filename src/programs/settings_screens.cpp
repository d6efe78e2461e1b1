/*
 * Lists the settings as panel rows and edits them line by line. An OptionsScreen works on its own
 * copy: Press moves selected_ over lines_ or calls Change, and Screen turns the same lines_ into
 * rows, so one index serves both. Choosing a pilot's key sets waiting_, and the new key's name
 * then has to come through KeyPressed, not Press. Refusals are told in note_, which a later press
 * clears.
 */
#include "programs/settings_screens.h"

#include <algorithm>
#include <array>

#include "settings/settings_checks.h"

namespace zv {
namespace {

// In the same order as the array in PilotCommand: a command number from 0 to 4 indexes both, so a
// change to one needs the other changed too.
constexpr std::array<const char*, 5> kCommandTexts{"turn right", "turn left", "thrust forward",
                                                   "thrust backward", "fire"};
// 0 means no limit. Standing first, it is also what Stepped gives for a rate not listed: from 75,
// Left and Right both lead to 0.
constexpr std::array<int, 5> kFrameRates{0, 30, 60, 120, 144};

// Gives a reference into `keys`, so assigning to it rebinds the command. The command must be 0 to
// 4; it is not checked. Code that holds const settings has to pass a copy.
std::string& PilotCommand(PilotKeyNames& keys, int command) {
  std::array<std::string*, 5> commands{&keys.turn_right, &keys.turn_left, &keys.forward, &keys.backward, &keys.fire};
  return *commands[static_cast<size_t>(command)];
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

// The value one step along `values` from `now` (the first when `now` is
// not among them), not past either end.
int Stepped(int now, int step, const auto& values) {
  const auto at = std::find(values.begin(), values.end(), now);
  if (at == values.end()) return values.front();
  // Signed, because a step of -1 from index 0 gives -1, which the clamp brings back to 0. Among
  // the frame rates, 30 with step 1 goes from index 1 to 2, which is 60, and 144 stays at 144.
  const auto index = std::clamp<std::ptrdiff_t>(at - values.begin() + step, 0,
                                                static_cast<std::ptrdiff_t>(values.size()) - 1);
  return values[static_cast<size_t>(index)];
}

}  // namespace

PanelScreen ControlsScreen(const Settings& s) {
  PanelScreen screen;
  screen.title = "Controls";
  screen.rows.push_back({"", "pilot 1  /  pilot 2", true});
  for (int c = 0; c < 5; ++c) {
    PilotKeyNames one = s.keys[0], two = s.keys[1];
    screen.rows.push_back({kCommandTexts[static_cast<size_t>(c)], PilotCommand(one, c) + "  /  " + PilotCommand(two, c)});
  }
  // Keys written out here, unlike those read from `s`, do not come from the settings; KeyPressed
  // refuses to bind F1, F2, F5 and F11.
  screen.rows.push_back({"make your ship anew", "F1  /  F2"});
  screen.rows.push_back({"game pads", "pad 1  /  pad 2"});
  screen.rows.push_back({"the program", "", true});
  screen.rows.push_back({"menu", Joined(s.menu_keys.toggle)});
  screen.rows.push_back({"menu: next, previous", Joined(s.menu_keys.next) + "; " + Joined(s.menu_keys.previous)});
  screen.rows.push_back({"menu: choose", Joined(s.menu_keys.choose)});
  screen.rows.push_back({"kill counters to 0", "F5"});
  screen.rows.push_back({"sound off and on", s.mute_key});
  screen.rows.push_back({"fullscreen or window", "F11, Alt+Enter"});
  screen.rows.push_back({"this screen, options", std::string(kControlsKeyName) + ", " + kOptionsKeyName});
  screen.hints = "Enter or Escape: back to the game";
  return screen;
}

OptionsScreen::OptionsScreen(const Settings& settings, bool match_locked)
    : settings_(settings), match_locked_(match_locked) {
  // The order here is the order on the screen. The six program lines take indexes 0 to 5, the
  // pilots' keys 6 to 15 (6 + 5 * pilot + command) and the match options 16 to 19.
  for (const Row r : {Row::Volume, Row::Mute, Row::WindowMode, Row::MaxFps, Row::Vsync, Row::PilotMarkers})
    lines_.push_back({r});
  for (int pilot = 0; pilot < 2; ++pilot)
    for (int command = 0; command < 5; ++command) lines_.push_back({Row::PilotKey, pilot, command});
  for (const Row r : {Row::MatchLength, Row::KillLimit, Row::KeepShips, Row::ClockWithMatch}) lines_.push_back({r});
}

// Meant for PilotKey lines, whose pilot and command are filled in; the reference points into
// settings_ itself.
std::string& OptionsScreen::KeyOf(const Line& line) {
  return PilotCommand(settings_.keys[static_cast<size_t>(line.pilot)], line.command);
}

bool OptionsScreen::Press(ScreenKey key) {
  // While a key is awaited, presses other than Leave are dropped but still count as handled, so
  // the screen stays up. Leave ends only the wait, and a second Leave closes the screen.
  if (waiting_) {
    if (key == ScreenKey::Leave) {
      waiting_ = false;
      note_.clear();
    }
    return true;
  }
  note_.clear();
  const int last = static_cast<int>(lines_.size()) - 1;
  switch (key) {
    case ScreenKey::Up:
      selected_ = selected_ == 0 ? last : selected_ - 1;
      break;
    case ScreenKey::Down:
      selected_ = selected_ == last ? 0 : selected_ + 1;
      break;
    case ScreenKey::Left:
      Change(-1);
      break;
    case ScreenKey::Right:
      Change(1);
      break;
    case ScreenKey::Choose:
      if (lines_[static_cast<size_t>(selected_)].row == Row::PilotKey) {
        waiting_ = true;
        note_ = "press the new key (Escape: keep the old one)";
      } else {
        // On lines other than a pilot's key, Choose acts like Right.
        Change(1);
      }
      break;
    case ScreenKey::Leave:
      return false;
  }
  return true;
}

void OptionsScreen::KeyPressed(const std::string& name) {
  if (!waiting_) return;
  // The wait ends whatever the key, so after a refusal the player has to choose the line again.
  waiting_ = false;
  note_.clear();
  std::string& key = KeyOf(lines_[static_cast<size_t>(selected_)]);
  if (name == key) return;
  // Keys the game and the program read for themselves whatever the settings say.
  for (const char* kept : {"F1", "F2", "F3", "F4", "F5", "F11", "Escape"})
    if (name == kept) {
      note_ = name + " is kept for its own use; " + key + " stays";
      return;
    }
  // The new name is put in place first so that KeysBoundTwice can judge the settings as a whole,
  // then taken back on a clash. `old` must be a copy, since `key` refers to the very string being
  // overwritten.
  const std::string old = key;
  key = name;
  if (!KeysBoundTwice(settings_).empty()) {
    key = old;
    note_ = name + " is bound to another command already; " + old + " stays";
  }
}

void OptionsScreen::Change(int step) {
  Settings& s = settings_;
  const Line& line = lines_[static_cast<size_t>(selected_)];
  const bool match = line.row == Row::MatchLength || line.row == Row::KillLimit || line.row == Row::KeepShips ||
                     line.row == Row::ClockWithMatch;
  // Tested before the switch, so a locked match option keeps its value and the player is told why.
  if (match && match_locked_) {
    note_ = "a network game plays the host's match options";
    return;
  }
  switch (line.row) {
    case Row::Volume:
      // From 95, Right gives 105, cut to 100; Left then gives 90, not 95.
      s.volume = std::clamp(s.volume + 10 * step, 0, 100);
      break;
    case Row::Mute:
      s.mute = !s.mute;
      break;
    case Row::WindowMode:
      s.window_mode = s.window_mode == WindowMode::Fullscreen ? WindowMode::Windowed : WindowMode::Fullscreen;
      break;
    case Row::MaxFps:
      s.max_fps = Stepped(s.max_fps, step, kFrameRates);
      break;
    case Row::Vsync:
      s.vsync = !s.vsync;
      break;
    case Row::PilotMarkers:
      s.show_pilot_markers = !s.show_pilot_markers;
      break;
    case Row::PilotKey:
      break;  // Enter asks for the new key
    case Row::MatchLength:
      // A length outside this list, such as 120, becomes 60 whichever way it is stepped.
      s.match_length = Stepped(s.match_length, step, std::array<int, 4>{60, 100, 180, 300});
      break;
    case Row::KillLimit:
      s.kill_limit = std::clamp(s.kill_limit + step, 0, 999);
      break;
    case Row::KeepShips:
      s.pilots_keep_ships = !s.pilots_keep_ships;
      break;
    case Row::ClockWithMatch:
      s.clock_starts_with_match = !s.clock_starts_with_match;
      break;
  }
}

PanelScreen OptionsScreen::Screen() const {
  const Settings& s = settings_;
  PanelScreen screen;
  screen.title = "Options";
  for (const Line& line : lines_) {
    // Each case adds exactly one row, which keeps the row numbers equal to the indexes in lines_
    // that selected_ counts by.
    switch (line.row) {
      case Row::Volume:
        screen.rows.push_back({"volume", std::to_string(s.volume)});
        break;
      case Row::Mute:
        screen.rows.push_back({"sound", s.mute ? "off" : "on"});
        break;
      case Row::WindowMode:
        screen.rows.push_back({"window", s.window_mode == WindowMode::Fullscreen ? "fullscreen" : "windowed"});
        break;
      case Row::MaxFps:
        screen.rows.push_back({"frames a second at most", s.max_fps == 0 ? "no limit" : std::to_string(s.max_fps)});
        break;
      case Row::Vsync:
        screen.rows.push_back({"wait for the display (vsync)", OnOff(s.vsync)});
        break;
      case Row::PilotMarkers:
        screen.rows.push_back({"pilot markers", OnOff(s.show_pilot_markers)});
        break;
      case Row::PilotKey: {
        PilotKeyNames keys = s.keys[static_cast<size_t>(line.pilot)];
        // Comparing addresses works because `line` refers to the element in lines_ itself; a copy
        // in the loop would never match, and the dots would not show.
        const bool asking = waiting_ && &line == &lines_[static_cast<size_t>(selected_)];
        screen.rows.push_back({"pilot " + std::to_string(line.pilot + 1) + ": " +
                                   kCommandTexts[static_cast<size_t>(line.command)],
                               asking ? "..." : PilotCommand(keys, line.command)});
        break;
      }
      case Row::MatchLength:
        screen.rows.push_back({"match length", std::to_string(s.match_length) + " s"});
        break;
      case Row::KillLimit:
        screen.rows.push_back({"kill limit", s.kill_limit == 0 ? "none" : std::to_string(s.kill_limit)});
        break;
      case Row::KeepShips:
        screen.rows.push_back({"pilots keep their ships", OnOff(s.pilots_keep_ships)});
        break;
      case Row::ClockWithMatch:
        screen.rows.push_back({"the clock starts with the match", OnOff(s.clock_starts_with_match)});
        break;
    }
  }
  screen.selected = selected_;
  screen.note = note_;
  screen.hints = "Up, Down: choose  Left, Right: change  Enter: new key  Escape: back";
  return screen;
}

}  // namespace zv
