// zorvane and zorvane-duel: the game in a borderless window filling the
// screen. Runs from the folder that holds 3dModels.
#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

#include "programs/program.h"

namespace {

// A file path as the path of a file:// address: every byte other than
// letters, digits, '/', '-', '.', '_' and '~' is percent-encoded.
std::string PercentEncodedPath(const std::string& path) {
  std::string out;
  for (const unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// The menu's web page: the configured address, or the about page installed
// beside the program.
std::string AboutUrl() {
  const std::string configured = ZORVANE_ABOUT_URL;
  if (!configured.empty()) return configured;
  char* base = SDL_GetBasePath();
  const std::string folder = base ? base : "./";
  SDL_free(base);
  return "file://" + PercentEncodedPath(folder + "about.html");
}

}  // namespace

int main(int, char**) {
#ifdef ZORVANE_DUEL
  constexpr zv::Build kBuild = zv::Build::Duel;
#else
  constexpr zv::Build kBuild = zv::Build::Full;
#endif
  return zv::RunProgram(kBuild, AboutUrl());
}
