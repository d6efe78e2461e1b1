/*
 * Tells the time, shows error boxes and opens web pages through SDL. The handlers write an error
 * to standard error and pass it to Show, which drops it, runs a box inside the game window or
 * falls back to SDL's own box. The inside box needs ShowBoxesIn to have run first, and the time it
 * takes adds up until TakeTimeShown collects it.
 */
#include "system/clock_and_messages.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "render/message_box.h"
#include "system/window_box.h"

namespace zv {

double SdlClock::Now() const {
  // Subtracting whole ticks before the conversion keeps the precision that a large counter would
  // lose as a double.
  return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_;
}

void SdlClock::Sleep(double seconds) {
  // Rounds to the nearest millisecond, so 0.0166 s waits 17 ms. A negative time must not reach the
  // cast, which would turn it into a huge wait.
  if (seconds > 0) SDL_Delay(static_cast<Uint32>(std::lround(seconds * 1000)));
}

void SdlMessages::ShowHandlerError(const std::string& text, const std::string& cause) {
  std::fprintf(stderr, "zorvane: %s\nzorvane:   caused by: %s\n", text.c_str(), cause.c_str());
  Show(text);
}

void SdlMessages::ShowStandardError(const std::string& text) {
  std::fprintf(stderr, "zorvane: %s\n", text.c_str());
  Show(text);
}

std::string WrapLines(const std::string& text, size_t width) {
  return WrapText(text, static_cast<float>(width),
                  [](std::string_view s) { return static_cast<float>(s.size()); });
}

void SdlMessages::ShowBoxesIn(SdlWindow& window, Renderer& renderer, std::function<void()> draw_game) {
  // Only pointers are kept, so the window and the renderer must outlive every later box.
  window_ = &window;
  renderer_ = &renderer;
  draw_game_ = std::move(draw_game);
}

double SdlMessages::TakeTimeShown() {
  const double shown = time_shown_;
  time_shown_ = 0;
  return shown;
}

void SdlMessages::Show(const std::string& text) {
  // Once window_closed_ is set below, nothing clears it.
  if (quit_.Requested() || window_closed_) return;
  if (window_ && (SDL_GetWindowFlags(window_->Handle()) & SDL_WINDOW_SHOWN)) {
    const auto start = std::chrono::steady_clock::now();
    window_closed_ = RunWindowBox(*window_, *renderer_, draw_game_, text, quit_);
    // Adds up, because several boxes may show between two calls of TakeTimeShown.
    time_shown_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return;
  }
  ShowSystemBox(text, window_ ? window_->Handle() : nullptr);
}

void ShowSystemBox(const std::string& text, SDL_Window* parent) {
  // One choice, one button.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
  };
  // Lines of at most 72 characters fit a box on the smallest window.
  const std::string wrapped = WrapLines(text, 72);
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, parent, "Zorvane", wrapped.c_str(), 1, buttons, nullptr};
  int pressed = 0;
  SDL_ShowMessageBox(&box, &pressed);  // the text is on standard error whether the box shows or not
}

std::string NoUrlOpener(const std::string& url, const char* search_path) {
  std::string_view folders = search_path ? search_path : "";
  while (true) {
    // In the last folder there is no colon, and substr with npos takes all that is left. An empty
    // entry means the current folder: "/usr/bin::/bin" looks for ./xdg-open second.
    const size_t colon = folders.find(':');
    const std::string folder(folders.substr(0, colon));
    if (::access(((folder.empty() ? "." : folder) + "/xdg-open").c_str(), X_OK) == 0) return {};
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return "cannot open " + url + ": no program to open web pages with (xdg-open) is installed";
}

void SdlMessages::OpenUrl(const std::string& url) {
  // SDL hands the address to xdg-open and cannot tell when there is none.
  if (const std::string missing = NoUrlOpener(url, std::getenv("PATH")); !missing.empty()) {
    std::fprintf(stderr, "zorvane: %s\n", missing.c_str());
    Show(missing);
    return;
  }
  // The result is not looked at: the menu stays as it is either way.
  SDL_OpenURL(url.c_str());
}

}  // namespace zv
