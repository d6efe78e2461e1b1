/*
 * Implements the clock, message box and link services on SDL calls.
 */
#include "platform/sdl_services.h"

#include <cmath>
#include <cstdio>

namespace zv {

double SdlClock::Now() const {
  // The counters are subtracted as integers, so no precision is lost to a large absolute count.
  return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_;
}

void SdlClock::Sleep(double seconds) {
  // Rounds to whole milliseconds: 0.0166 s sleeps 17 ms, 0.0004 s becomes 0.
  if (seconds > 0) SDL_Delay(static_cast<Uint32>(std::lround(seconds * 1000)));
}

void SdlMessages::Show(const std::string& text) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "Cancel"},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, parent_, "Zorvane", text.c_str(), 2, buttons, nullptr};
  int pressed = 0;
  // When no box can be shown, the text still reaches stderr.
  if (SDL_ShowMessageBox(&box, &pressed) != 0) std::fprintf(stderr, "zorvane: %s\n", text.c_str());
}

void SdlMessages::OpenUrl(const std::string& url) {
  // The result is not looked at: the menu stays as it is either way.
  SDL_OpenURL(url.c_str());
}

}  // namespace zv
