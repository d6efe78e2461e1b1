// zorvane and zorvane-duel: the game, full screen or in a window.
#include "programs/launch.h"

int main(int argc, char** argv) {
#ifdef ZORVANE_DUEL
  constexpr zv::Build kBuild = zv::Build::Duel;
#else
  constexpr zv::Build kBuild = zv::Build::Full;
#endif
  return zv::RunProgram(kBuild, argc, argv);
}
