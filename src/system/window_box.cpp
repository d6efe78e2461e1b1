/*
 * Holds the game in a loop of its own until the box is answered, the window is closed or a quit is
 * requested. Each pass lays the box out for the window's current size, draws it over the game's
 * picture, swaps, and then sorts the queued events through UseOfBoxEvent. Events kept for the
 * program are set aside in a list and go back to SDL after the loop, because returning them
 * earlier would feed them to the next pass again.
 */
#include "system/window_box.h"

#include <vector>

#include "system/keyboard.h"

namespace zv {
namespace {

// The box is drawn anew this often while no event comes.
constexpr int kRedrawMilliseconds = 16;

// The right and bottom edges lie outside: with x = 10 and w = 20, 10 is a hit and 30 is not.
bool Inside(const PixelRect& r, float x, float y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

}  // namespace

BoxEventUse UseOfBoxEvent(const SDL_Event& e, const PixelRect& button, float pixels_per_point) {
  switch (e.type) {
    case SDL_QUIT:
      return BoxEventUse::Close;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = e.key.keysym;
      // Alt+Enter switches the window; a key held since before the box
      // repeats, which is no answer.
      if (e.key.repeat || SdlKeyboard::IsFullscreenKey(key)) return BoxEventUse::Drop;
      const bool answers = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER || key.sym == SDLK_ESCAPE ||
                           key.sym == SDLK_SPACE;
      return answers ? BoxEventUse::Answer : BoxEventUse::Drop;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      return e.cbutton.button == SDL_CONTROLLER_BUTTON_A || e.cbutton.button == SDL_CONTROLLER_BUTTON_START
                 ? BoxEventUse::Answer
                 : BoxEventUse::Drop;
    // The release answers, not the press, which is dropped below, so no half of the click on OK is
    // left over for the game.
    case SDL_MOUSEBUTTONUP:
      return e.button.button == SDL_BUTTON_LEFT &&
                     Inside(button, static_cast<float>(e.button.x) * pixels_per_point,
                            static_cast<float>(e.button.y) * pixels_per_point)
                 ? BoxEventUse::Answer
                 : BoxEventUse::Drop;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_JOYBUTTONDOWN:
      return BoxEventUse::Drop;
    default:
      return BoxEventUse::Keep;
  }
}

bool RunWindowBox(SdlWindow& window, Renderer& renderer, const std::function<void()>& draw_game,
                  const std::string& text, const QuitSignals& quit) {
  std::vector<SDL_Event> kept;
  bool answered = false, closed = false;
  while (!answered && !quit.Requested()) {
    int width = 0, height = 0, points_wide = 0, points_high = 0;
    window.Size(width, height);
    SDL_GetWindowSize(window.Handle(), &points_wide, &points_high);
    const MessageBoxLayout box = LayoutMessageBox(text, renderer.Font(), width, height);
    draw_game();
    renderer.DrawMessageBox(box, width, height);
    window.Swap();

    // With a null event SDL only waits and leaves what came in the queue, for the loop below to
    // take.
    SDL_WaitEventTimeout(nullptr, kRedrawMilliseconds);
    // Taken from the widths alone: 2560 pixels over 1280 points gives 2, so a click at 100 is
    // tested at 200. A window of no width falls back to 1.
    const float pixels_per_point =
        points_wide > 0 ? static_cast<float>(width) / static_cast<float>(points_wide) : 1;
    SDL_Event e;
    // What is queued now, without reading more from the display: the events
    // after the answer stay the program's, whatever they are.
    SDL_PumpEvents();
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
      // After the answer nothing more is judged: a second Enter in the same batch is kept, not
      // dropped.
      const BoxEventUse use = answered ? BoxEventUse::Keep : UseOfBoxEvent(e, box.button, pixels_per_point);
      answered = answered || use == BoxEventUse::Answer || use == BoxEventUse::Close;
      closed = closed || use == BoxEventUse::Close;
      if (use == BoxEventUse::Keep || use == BoxEventUse::Close) kept.push_back(e);
    }
  }
  for (SDL_Event& e : kept) SDL_PushEvent(&e);
  return closed;
}

}  // namespace zv
