// The clock and the message boxes on SDL.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <string>

#include "core/services.h"
#include "render/renderer.h"
#include "system/quit_signals.h"
#include "system/window.h"

namespace zv {

// Seconds from the high-resolution performance counter, counted from the
// clock's creation.
class SdlClock : public Clock {
 public:
  double Now() const override;
  void Sleep(double seconds) override;

 private:
  Uint64 start_ = SDL_GetPerformanceCounter();
  double frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
};

// Why a web page cannot be opened where the folders of `search_path` (as
// $PATH lists them) hold no xdg-open to open it with; empty when one does.
std::string NoUrlOpener(const std::string& url, const char* search_path);

// The text broken into lines of at most `width` characters, between words
// where it can (a word longer than a line is cut); its own line ends stay.
std::string WrapLines(const std::string& text, size_t width);

// SDL's own error box with one button, OK, over `parent` (or alone); it
// shows nothing without a display.
void ShowSystemBox(const std::string& text, SDL_Window* parent = nullptr);

// Modal error boxes with one button, OK (Enter and Escape press it), and
// the desktop's web-page opener, which says so in a box where there is
// none. Once the game window shows, a box shows inside it, over the game's
// picture (window_box.h); before that, SDL's own box shows, with the error
// icon, its text wrapped to fit a small window. Each box's text, and the
// failure behind a handler's box, also goes to standard error before the
// box shows; once a signal asked the program to end, or the window was
// closed while a box was up, no box shows any more.
class SdlMessages : public Messages {
 public:
  explicit SdlMessages(const QuitSignals& quit) : quit_(quit) {}
  // Boxes show inside `window` from when it shows, over the game's picture
  // that `draw_game` draws into the back buffer with `renderer`.
  void ShowBoxesIn(SdlWindow& window, Renderer& renderer, std::function<void()> draw_game);
  void ShowHandlerError(const std::string& text, const std::string& cause) override;
  void ShowStandardError(const std::string& text) override;
  void OpenUrl(const std::string& url) override;
  // Seconds boxes inside the window were up since the last call: the game
  // stood still for them.
  double TakeTimeShown();

 private:
  void Show(const std::string& text);
  const QuitSignals& quit_;
  SdlWindow* window_ = nullptr;
  Renderer* renderer_ = nullptr;
  std::function<void()> draw_game_;
  bool window_closed_ = false;
  double time_shown_ = 0;
};

}  // namespace zv
