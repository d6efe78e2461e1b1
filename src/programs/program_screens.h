// The controls and options screens on the program's window: which one is
// up, the keys and game pad buttons that drive it, and its picture over the
// game. F3 shows the controls, F4 (or a pad's Back button) the options;
// while one is up, the keyboard's and pads' presses go to it, not to the
// game.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <optional>

#include "programs/settings_screens.h"
#include "render/font_atlas.h"
#include "render/overlay.h"

namespace zv {

class ProgramScreens {
 public:
  // `apply` gets the settings as the options screen changed them, after
  // each change. `match_locked`: the match options stay as they are.
  ProgramScreens(std::function<void(const Settings&)> apply, bool match_locked)
      : apply_(std::move(apply)), match_locked_(match_locked) {}

  void ShowControls(const Settings& settings);
  bool Open() const { return which_ != Which::None; }
  // An event of the window; true when a screen took it (the game must not
  // see it). `current`: the settings in force.
  bool HandleEvent(const SDL_Event& e, const Settings& current);
  // The screen that is up, over a window of width x height; with none up
  // and the game's menu showing, a line under it naming the screens' keys.
  void Add(Overlay& out, const FontAtlas& font, int width, int height, bool menu_shown) const;

 private:
  enum class Which { None, Controls, Options };
  void Press(ScreenKey key);

  std::function<void(const Settings&)> apply_;
  bool match_locked_;
  Which which_ = Which::None;
  PanelScreen controls_;
  std::optional<OptionsScreen> options_;
};

}  // namespace zv
