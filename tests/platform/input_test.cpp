// The game's keys on SDL without a display: keys bound by a settings file,
// and game pads as SDL's virtual joysticks, plugged in and out, with the
// menu poll's taps; what a message box in the window does with an event.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/pilot_keys.h"
#include "system/keyboard.h"
#include "system/window_box.h"

namespace zv {
namespace {

constexpr auto kKeyCount = static_cast<size_t>(Key::Count);

std::vector<Key> KeysHeld(const Keyboard& keys) {
  std::vector<Key> out;
  for (size_t k = 0; k < kKeyCount; ++k)
    if (keys.IsDown(static_cast<Key>(k))) out.push_back(static_cast<Key>(k));
  return out;
}

std::vector<Key> KeysForPoll(const Keyboard& keys) {
  std::vector<Key> out;
  for (size_t k = 0; k < kKeyCount; ++k)
    if (keys.IsDownForPoll(static_cast<Key>(k))) out.push_back(static_cast<Key>(k));
  return out;
}

void Pump(SdlKeyboard& keys) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) keys.HandleEvent(e);
}

TEST(KeyBindingsTest, KeysComeFromTheSettingsFile) {
  const auto path = std::filesystem::path(::testing::TempDir()) / "bindings.toml";
  std::ofstream(path) << "[keys]\nmute = \"N\"\n"
                         "[keys.pilot2]\nfire = \"Right Ctrl\"\n"
                         "[keys.menu]\nnext = [\"J\"]\nchoose = \"Space\"\n";
  const SettingsFile file = LoadSettings(path);
  ASSERT_TRUE(file.problems.empty()) << file.problems[0];
  const KeyBindings bindings(file.settings);

  const struct {
    const char* what;
    SDL_Scancode place;
    SDL_Keycode typed;
    std::vector<Key> keys;
  } cases[] = {
      {"a bound menu key", SDL_SCANCODE_J, SDLK_j, {Key::MenuNext}},
      {"a list of one name", SDL_SCANCODE_SPACE, SDLK_SPACE, {Key::MenuChoose}},
      {"a default letter key", SDL_SCANCODE_S, SDLK_s, {Key::S}},  // no longer the menu's next key
      {"a default of the same list", SDL_SCANCODE_W, SDLK_w, {Key::W, Key::MenuPrevious}},
      {"pilot 2's fire", SDL_SCANCODE_RCTRL, SDLK_RCTRL, {Key::KP_3}},
      {"a key no longer bound", SDL_SCANCODE_KP_3, SDLK_KP_3, {}},
      {"A where another layout types a", SDL_SCANCODE_Q, SDLK_a, {Key::A}},
      {"D under the Russian layout", SDL_SCANCODE_D, 0x432, {Key::D}},
      {"the key typing the Cyrillic letter on D", SDL_SCANCODE_SEMICOLON, 0x432, {Key::D}},
      {"the restart key", SDL_SCANCODE_F1, SDLK_F1, {Key::F1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Keysym pressed{};
    pressed.scancode = c.place;
    pressed.sym = c.typed;
    KeySet marked{};
    bindings.MarkPressed(pressed, marked);
    std::vector<Key> keys;
    for (size_t k = 0; k < kKeyCount; ++k)
      if (marked[k]) keys.push_back(static_cast<Key>(k));
    EXPECT_EQ(keys, c.keys);
  }
  SDL_Keysym n{}, m{};
  n.scancode = SDL_SCANCODE_N;
  m.scancode = SDL_SCANCODE_M;
  EXPECT_TRUE(bindings.IsMuteKey(n));
  EXPECT_FALSE(bindings.IsMuteKey(m));
}

// A virtual pad with every button and axis of a game controller, in
// SDL's order, so that SDL maps it as one.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "virtual pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(device, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(device);
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
  }
  ~VirtualPad() { Detach(); }

  void Press(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
  }
  // `value` as the game controller reports it; a trigger's joystick axis
  // runs from -32768 (let go) to 32767.
  void Push(SDL_GameControllerAxis axis, Sint16 value) {
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(trigger ? value * 2 - 32768 : value));
  }
  void Detach() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int device = 0; device < SDL_NumJoysticks(); ++device)
      if (SDL_JoystickGetDeviceInstanceID(device) == id) SDL_JoystickDetachVirtual(device);
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

// Pilot 2's key for each of pilot 1's; the shared keys stay.
Key ForPilot(int pilot, Key key) {
  for (const PilotKey& k : {pilot_keys::kTurnRight, pilot_keys::kTurnLeft, pilot_keys::kForward,
                            pilot_keys::kBackward, pilot_keys::kFire})
    if (k.pilot1 == key) return KeyOfPilot(pilot, k);
  return key;
}

TEST(GamePadTest, EachControlStandsForItsPilotsKeys) {
  SdlKeyboard keys;
  VirtualPad first, second;
  Pump(keys);
  const struct {
    const char* what;
    SDL_GameControllerButton button;
    SDL_GameControllerAxis axis;
    Sint16 value;
    std::vector<Key> held;  // for pilot 1
  } cases[] = {
      {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_AXIS_INVALID, 0, {Key::D}},
      {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_INVALID, 0, {Key::A}},
      {"d-pad up",
       SDL_CONTROLLER_BUTTON_DPAD_UP,
       SDL_CONTROLLER_AXIS_INVALID,
       0,
       {Key::W, Key::MenuPrevious}},
      {"d-pad down",
       SDL_CONTROLLER_BUTTON_DPAD_DOWN,
       SDL_CONTROLLER_AXIS_INVALID,
       0,
       {Key::S, Key::MenuNext}},
      {"A", SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_INVALID, 0, {Key::U, Key::MenuChoose}},
      {"Start", SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_AXIS_INVALID, 0, {Key::Escape}},
      {"B", SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_AXIS_INVALID, 0, {}},
      {"stick right", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, 20000, {Key::D}},
      {"stick left", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, -20000, {Key::A}},
      {"stick up", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTY, -20000, {Key::W}},
      {"stick down", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTY, 20000, {Key::S}},
      {"stick inside the dead zone", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, 6000, {}},
      {"right trigger", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000, {Key::U}},
  };
  for (const int pilot : {1, 2}) {
    VirtualPad& pad = pilot == 1 ? first : second;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " of pad " + std::to_string(pilot));
      const bool button = c.button != SDL_CONTROLLER_BUTTON_INVALID;
      button ? pad.Press(c.button, true) : pad.Push(c.axis, c.value);
      Pump(keys);
      std::vector<Key> held;
      for (const Key k : c.held) held.push_back(ForPilot(pilot, k));
      std::sort(held.begin(), held.end());
      EXPECT_EQ(KeysHeld(keys), held);
      button ? pad.Press(c.button, false) : pad.Push(c.axis, 0);
      Pump(keys);
      EXPECT_EQ(KeysHeld(keys), std::vector<Key>{});
    }
  }
}

TEST(GamePadTest, PadsComeAndGoAtAnyTime) {
  SdlKeyboard keys;
  auto first = std::make_unique<VirtualPad>();
  VirtualPad second;
  Pump(keys);
  first->Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  second.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Pump(keys);
  EXPECT_EQ(KeysHeld(keys), (std::vector<Key>{Key::D, Key::Left}));

  // Pulled out with a button down: pilot 1's key is let go; pad 2 flies on.
  first.reset();
  Pump(keys);
  EXPECT_EQ(KeysHeld(keys), std::vector<Key>{Key::Left});

  // A pad plugged in takes the free place: pilot 1's.
  VirtualPad again;
  Pump(keys);
  again.Press(SDL_CONTROLLER_BUTTON_A, true);
  Pump(keys);
  EXPECT_EQ(KeysHeld(keys), (std::vector<Key>{Key::U, Key::Left, Key::MenuChoose}));

  // A third pad waits for a free place.
  VirtualPad third;
  Pump(keys);
  third.Press(SDL_CONTROLLER_BUTTON_START, true);
  Pump(keys);
  EXPECT_EQ(KeysHeld(keys), (std::vector<Key>{Key::U, Key::Left, Key::MenuChoose}));
  second.Detach();
  Pump(keys);
  EXPECT_EQ(KeysHeld(keys), (std::vector<Key>{Key::U, Key::Escape, Key::MenuChoose}));
}

TEST(GamePadTest, ATapBetweenPollsCountsOnce) {
  SdlKeyboard keys;
  VirtualPad pad;
  Pump(keys);
  // Pressed and let go before the poll.
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Pump(keys);
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  Pump(keys);
  EXPECT_EQ(KeysForPoll(keys), (std::vector<Key>{Key::S, Key::MenuNext}));
  keys.PollDone();
  EXPECT_EQ(KeysForPoll(keys), std::vector<Key>{});

  // Held across polls: seen at every poll.
  pad.Press(SDL_CONTROLLER_BUTTON_A, true);
  Pump(keys);
  for (int poll = 0; poll < 2; ++poll) {
    EXPECT_EQ(KeysForPoll(keys), (std::vector<Key>{Key::U, Key::MenuChoose}));
    keys.PollDone();
  }
  pad.Press(SDL_CONTROLLER_BUTTON_A, false);

  // A press the game acted on reads as up, held or let go, until pressed
  // again; a pilot's key read at the same time goes on acting while held.
  pad.Press(SDL_CONTROLLER_BUTTON_START, true);
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Pump(keys);
  keys.PollDone();
  KeySet read{};
  read[static_cast<size_t>(Key::Escape)] = read[static_cast<size_t>(Key::S)] = true;
  read[static_cast<size_t>(Key::MenuNext)] = true;
  keys.TickDone(read);
  EXPECT_EQ(KeysHeld(keys), std::vector<Key>{Key::S});
  EXPECT_EQ(KeysForPoll(keys), std::vector<Key>{Key::S});
  pad.Press(SDL_CONTROLLER_BUTTON_START, false);
  Pump(keys);
  EXPECT_EQ(KeysForPoll(keys), std::vector<Key>{Key::S});
  pad.Press(SDL_CONTROLLER_BUTTON_START, true);
  Pump(keys);
  EXPECT_EQ(KeysHeld(keys), (std::vector<Key>{Key::S, Key::Escape}));
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode place, SDL_Keycode typed, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = place;
  e.key.keysym.sym = typed;
  e.key.keysym.mod = mod;
  return e;
}

// What the game reads, one tick after another: a command key's press acts
// once however long it is held; a menu key held for 0.4 s repeats.
TEST(KeyboardTest, APressActsOnce) {
  SdlKeyboard keys;
  const auto tick = [&keys] {
    KeySet read{};
    for (size_t k = 0; k < kKeyCount; ++k) read[k] = keys.IsDownForPoll(static_cast<Key>(k));
    keys.PollDone();
    keys.TickDone(read);
    return read;
  };
  const auto escape = [](Uint32 type) { return KeyEvent(type, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); };
  const auto at = [](Key key) { return static_cast<size_t>(key); };

  // Held for a second: read in the first tick only.
  keys.HandleEvent(escape(SDL_KEYDOWN));
  EXPECT_TRUE(tick()[at(Key::Escape)]);
  for (int t = 0; t < 60; ++t) ASSERT_FALSE(tick()[at(Key::Escape)]) << "tick " << t;
  EXPECT_FALSE(keys.IsDown(Key::Escape));
  keys.HandleEvent(escape(SDL_KEYUP));
  EXPECT_FALSE(tick()[at(Key::Escape)]);

  // Pressed again, or tapped within one tick: read once.
  for (const bool let_go_before_the_tick : {false, true}) {
    keys.HandleEvent(escape(SDL_KEYDOWN));
    if (let_go_before_the_tick) keys.HandleEvent(escape(SDL_KEYUP));
    EXPECT_TRUE(tick()[at(Key::Escape)]);
    EXPECT_FALSE(tick()[at(Key::Escape)]);
    keys.HandleEvent(escape(SDL_KEYUP));
  }

  // Down: the menu's next key acts once, then repeats after 0.4 s of
  // ticks; pilot 2's backward key acts for as long as it is held.
  keys.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_DOWN, SDLK_DOWN));
  std::vector<int> next_read;
  for (int t = 0; t < 30; ++t) {
    const KeySet read = tick();
    EXPECT_TRUE(read[at(Key::Down)]);
    if (read[at(Key::MenuNext)]) next_read.push_back(t);
  }
  EXPECT_EQ(next_read, (std::vector<int>{0, 24, 25, 26, 27, 28, 29}));
}

// The fullscreen switch and the mute key belong to the program: pressed,
// they hold none of the game's keys, not even with Enter bound to a pilot.
TEST(KeyBindingsTest, TheProgramsKeysStayOutOfTheGame) {
  Settings settings;
  settings.keys[0].fire = "Return";
  settings.mute_key = "W";
  SdlKeyboard keys{KeyBindings(settings)};
  const struct {
    const char* what;
    SDL_Scancode place;
    SDL_Keycode typed;
    Uint16 mod;
    std::vector<Key> held;
  } cases[] = {
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, {Key::U, Key::MenuChoose}},
      {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, {}},
      {"right Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT, {}},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, {}},
      {"the mute key", SDL_SCANCODE_W, SDLK_w, KMOD_NONE, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Event e = KeyEvent(SDL_KEYDOWN, c.place, c.typed, c.mod);
    keys.HandleEvent(e);
    EXPECT_EQ(KeysHeld(keys), c.held);
    EXPECT_EQ(KeysForPoll(keys), c.held);
    e.type = SDL_KEYUP;
    keys.HandleEvent(e);
    keys.PollDone();
  }
}

// While a box is up in the window, the box takes its answers and the
// presses meant for it; what the game must still see (a key let go, the
// window's changes, its close) waits for the game.
TEST(WindowBoxTest, EventsAnswerTheBoxOrWaitForTheGame) {
  const PixelRect ok{100, 200, 96, 32};
  const auto click = [](Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  };
  const auto of_type = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  };
  SDL_Event repeat = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
  repeat.key.repeat = 1;
  SDL_Event resized = of_type(SDL_WINDOWEVENT);
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  SDL_Event pad_a = of_type(SDL_CONTROLLERBUTTONDOWN), pad_b = of_type(SDL_CONTROLLERBUTTONDOWN);
  pad_a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  pad_b.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  const struct {
    const char* what;
    SDL_Event event;
    float pixels_per_point;
    BoxEventUse use;
  } cases[] = {
      {"Enter", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN), 1, BoxEventUse::Answer},
      {"keypad Enter", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), 1, BoxEventUse::Answer},
      {"Escape", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), 1, BoxEventUse::Answer},
      {"Alt+Enter", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), 1, BoxEventUse::Drop},
      {"Enter held from before the box", repeat, 1, BoxEventUse::Drop},
      {"a pilot's key pressed", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w), 1, BoxEventUse::Drop},
      {"a pilot's key let go", KeyEvent(SDL_KEYUP, SDL_SCANCODE_W, SDLK_w), 1, BoxEventUse::Keep},
      {"a pad's A", pad_a, 1, BoxEventUse::Answer},
      {"a pad's B", pad_b, 1, BoxEventUse::Drop},
      {"a click on OK", click(SDL_BUTTON_LEFT, 101, 231), 1, BoxEventUse::Answer},
      {"a click beside OK", click(SDL_BUTTON_LEFT, 196, 210), 1, BoxEventUse::Drop},
      {"a right click on OK", click(SDL_BUTTON_RIGHT, 120, 210), 1, BoxEventUse::Drop},
      // On a screen of two pixels a point, (60, 110) is pixel (120, 220).
      {"a click on OK in points", click(SDL_BUTTON_LEFT, 60, 110), 2, BoxEventUse::Answer},
      {"a click beside OK in points", click(SDL_BUTTON_LEFT, 120, 220), 2, BoxEventUse::Drop},
      {"the window's new size", resized, 1, BoxEventUse::Keep},
      {"the window's close", of_type(SDL_QUIT), 1, BoxEventUse::Close},
  };
  for (const auto& c : cases) EXPECT_EQ(UseOfBoxEvent(c.event, ok, c.pixels_per_point), c.use) << c.what;
}

}  // namespace
}  // namespace zv
