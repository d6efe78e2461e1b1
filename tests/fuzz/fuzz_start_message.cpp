// Arbitrary bytes as the host's start message: read, and when it reads,
// models come from the data folder ($ZORVANE_DATA, else the working folder).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "assets/assimp_mesh_loader.h"
#include "assets/data_folder.h"
#include "core/snapshot.h"
#include "net/game_stepper.h"
#include "net/messages.h"
#include "sim/runner.h"

namespace {

struct Guest {
  zv::AssimpMeshLoader files;
  zv::DataFolderMeshLoader meshes{files, std::getenv("ZORVANE_DATA") ? std::getenv("ZORVANE_DATA") : ""};
  zv::sim::Runner runner{zv::Build::Full, meshes};
  zv::net::GameStepper stepper{runner.GetGame(), runner.Player().Driver(), runner.Keys(), runner.WallClock(), {}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Guest guest;
  try {
    const zv::net::StartMessage start =
        zv::net::DecodeStart(std::string_view(reinterpret_cast<const char*>(data), size));
    guest.stepper.Restore(start.point);
    guest.stepper.Run(0);
  } catch (const zv::SnapshotError&) {
  }
  return 0;
}
