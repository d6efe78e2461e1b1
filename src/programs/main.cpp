// zorvane and zorvane-duel: the game in a borderless window filling the
// screen. Runs from the folder that holds 3dModels.
#include <SDL2/SDL.h>

#include <string>

#include "platform/program.h"

namespace {

// The menu's web page: the configured address, or the about page installed
// beside the program.
std::string AboutUrl() {
  const std::string configured = ZORVANE_ABOUT_URL;
  if (!configured.empty()) return configured;
  char* base = SDL_GetBasePath();
  const std::string folder = base ? base : "./";
  SDL_free(base);
  return "file://" + folder + "about.html";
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
