// A message box inside the game window. While it is up, the window goes on
// drawing the game's picture (which stands still: no tick runs) under the
// box, and on taking its events, so that the desktop sees the program
// answer; the events meant for the game wait until the box is gone.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <string>

#include "render/message_box.h"
#include "render/renderer.h"
#include "system/quit_signals.h"
#include "system/window.h"

namespace zv {

// What a box in the window does with an event that comes while it is up.
enum class BoxEventUse {
  Answer,  // Enter, Escape, Space, a pad's A or Start, a click on OK
  Close,   // the window closes: answers the box; the program gets the event too
  Keep,    // for the program, once the box is gone: key releases, window changes
  Drop,    // other presses and clicks: meant for the box, not the game
};

// The use of `e` for a box whose OK button lies at `button` in drawable
// pixels; mouse positions, in the window's points, are multiplied by
// `pixels_per_point` first.
BoxEventUse UseOfBoxEvent(const SDL_Event& e, const PixelRect& button, float pixels_per_point);

// Shows `text` in a box inside `window`, over the picture `draw_game` draws
// into the back buffer, redrawn every frame, until the box is answered or
// `quit` asks the program to end. The events kept for the program go back
// into SDL's queue, in order, with those that came after the answer. True
// when the window was closed while the box was up.
bool RunWindowBox(SdlWindow& window, Renderer& renderer, const std::function<void()>& draw_game,
                  const std::string& text, const QuitSignals& quit);

}  // namespace zv
