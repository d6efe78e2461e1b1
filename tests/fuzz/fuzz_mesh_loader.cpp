// Model-file bytes through the project's mesh loader into a scene node, as
// the game loads ship and asteroid models.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "core/scene_objects.h"
#include "assets/assimp_mesh_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/zorvane-fuzz-" + std::to_string(getpid()) + ".3ds";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  zv::AssimpMeshLoader loader;
  zv::DummyCube root;
  auto* mesh = root.AddNewChild<zv::FreeFormNode>();
  mesh->auto_centering = {true, true, true, true};
  try {
    mesh->LoadFromFile(loader, path);
  } catch (const std::exception&) {
  }
  return 0;
}
