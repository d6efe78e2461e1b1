#include "system/clock_and_messages.h"

#include <cmath>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zv {

double SdlClock::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_;
}

void SdlClock::Sleep(double seconds) {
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

void SdlMessages::Show(const std::string& text) {
  if (quit_.Requested()) return;
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "Cancel"},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, parent_, "Zorvane", text.c_str(), 2, buttons, nullptr};
  int pressed = 0;
  SDL_ShowMessageBox(&box, &pressed);  // the text is on standard error whether the box shows or not
}

std::string NoUrlOpener(const std::string& url, const char* search_path) {
  std::string_view folders = search_path ? search_path : "";
  while (true) {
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
