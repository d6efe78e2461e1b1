/*
 * Steers the two screens from window events and hands edited settings on. HandleEvent tests in a
 * fixed order: a key that opens or closes a screen, a key the options wait for, then whatever maps
 * to a ScreenKey for Press. The options screen edits its own copy of the settings, which goes out
 * through apply_.
 */
#include "programs/program_screens.h"

#include <cmath>
#include <string>

#include "render/hud_layout.h"
#include "render/panel_screen.h"

namespace zv {
namespace {

std::optional<ScreenKey> KeyOnScreen(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W:
      return ScreenKey::Up;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S:
      return ScreenKey::Down;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
      return ScreenKey::Left;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
      return ScreenKey::Right;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE:
      return ScreenKey::Choose;
    case SDL_SCANCODE_ESCAPE:
      return ScreenKey::Leave;
    default:
      return std::nullopt;
  }
}

std::optional<ScreenKey> ButtonOnScreen(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return ScreenKey::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return ScreenKey::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return ScreenKey::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return ScreenKey::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return ScreenKey::Choose;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
    // Back gets this far only while the options wait for a key; otherwise HandleEvent has already
    // used it to open or close them.
    case SDL_CONTROLLER_BUTTON_BACK:
      return ScreenKey::Leave;
    default:
      return std::nullopt;
  }
}

}  // namespace

void ProgramScreens::ShowControls(const Settings& settings) {
  controls_ = ControlsScreen(settings);
  which_ = Which::Controls;
}

bool ProgramScreens::HandleEvent(const SDL_Event& e, const Settings& current) {
  const bool key = e.type == SDL_KEYDOWN && !e.key.repeat;
  const bool button = e.type == SDL_CONTROLLERBUTTONDOWN;
  // Key repeats are swallowed while a screen is up, but releases return false, so the game can
  // still learn that a key held since before was let go.
  if (!key && !button) return Open() && (e.type == SDL_KEYDOWN || e.type == SDL_CONTROLLERBUTTONDOWN);
  const SDL_Scancode code = key ? e.key.keysym.scancode : SDL_SCANCODE_UNKNOWN;
  const std::string name = key ? SDL_GetScancodeName(code) : "";
  if (name == kControlsKeyName && which_ != Which::Options) {
    if (Open()) which_ = Which::None;
    else ShowControls(current);
    return true;
  }
  const bool options_key = name == kOptionsKeyName || (button && e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK);
  if (!Open() && !options_key) return false;
  if (options_key && which_ != Which::Options) {
    // Built anew at each opening, so a toggle made outside the screen is not undone by an old
    // copy. It must be filled before which_ says Options, since Press and Add then use it
    // unchecked.
    options_.emplace(current, match_locked_);
    which_ = Which::Options;
    return true;
  }
  // Comes before KeyOnScreen so that W, Space or an arrow can be bound instead of moving the
  // selection. Escape falls through to Press, which ends the wait.
  if (which_ == Which::Options && options_->WaitingForKey() && key && code != SDL_SCANCODE_ESCAPE) {
    options_->KeyPressed(name);
    apply_(options_->Edited());
    return true;
  }
  if (options_key && which_ == Which::Options && !options_->WaitingForKey()) {
    which_ = Which::None;
    return true;
  }
  const std::optional<ScreenKey> pressed = key ? KeyOnScreen(code) : ButtonOnScreen(e.cbutton.button);
  if (pressed) Press(*pressed);
  // With a screen up, a press that means nothing to it is taken as well.
  return true;
}

void ProgramScreens::Press(ScreenKey key) {
  if (which_ == Which::Controls) {
    if (key == ScreenKey::Choose || key == ScreenKey::Leave) which_ = Which::None;
    return;
  }
  if (!options_->Press(key)) which_ = Which::None;
  // Runs also when the press only moved the selection or left the screen, so apply_ can get
  // unchanged settings.
  apply_(options_->Edited());
}

void ProgramScreens::Add(Overlay& out, const FontAtlas& font, int width, int height, bool menu_shown) const {
  if (which_ == Which::Controls) AddPanelScreen(out, font, controls_, width, height);
  if (which_ == Which::Options) AddPanelScreen(out, font, options_->Screen(), width, height);
  if (Open() || !menu_shown) return;
  const std::string hint = std::string(kControlsKeyName) + ": controls    " + kOptionsKeyName + ": options";
  const float x = std::floor((static_cast<float>(width) - static_cast<float>(font.TextWidth(hint))) / 2);
  out.texts.push_back({hint, x, FootLineTop(height, font), 1, {1, 1, 1, 1}, true});
}

}  // namespace zv
