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

std::string WrapLines(const std::string& text, size_t width) {
  std::string out;
  size_t line = 0;  // characters on the line being written
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      out += '\n';
      line = 0;
      ++i;
      continue;
    }
    size_t end = text.find_first_of(" \n", i);
    if (end == std::string::npos) end = text.size();
    std::string_view word(text.data() + i, end - i);
    while (word.size() > width) {  // a word longer than a line
      if (line > 0) out += '\n';
      out.append(word.substr(0, width)).append("\n");
      word.remove_prefix(width);
      line = 0;
    }
    if (line > 0 && line + 1 + word.size() > width) {
      out += '\n';
      line = 0;
    } else if (line > 0) {
      out += ' ';
      ++line;
    }
    out += word;
    line += word.size();
    i = end < text.size() && text[end] == ' ' ? end + 1 : end;
  }
  return out;
}

void SdlMessages::Show(const std::string& text) {
  if (quit_.Requested()) return;
  // One choice, one button.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
  };
  // Lines of at most 72 characters fit a box on the smallest window.
  const std::string wrapped = WrapLines(text, 72);
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, parent_, "Zorvane", wrapped.c_str(), 1, buttons, nullptr};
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
