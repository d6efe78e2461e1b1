// Finds the game's data folder: the folder that holds "3dModels" (and the
// about page). Places are tried in this order: the --data option, the
// ZORVANE_DATA environment variable, the working folder, the program's own
// folder, and the installed data folder beside it (<prefix>/share/games/zorvane
// for a program in <prefix>/games).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mesh.h"

namespace zv {

struct DataSearch {
  std::optional<std::filesystem::path> found;
  std::vector<std::string> tried;  // "where: folder", in order, up to the one found
  // One line naming every place that was tried.
  std::string Failure() const;
};

struct DataPlaces {
  std::string option;      // --data, or empty
  std::string environment; // $ZORVANE_DATA, or empty
  std::filesystem::path working;
  std::filesystem::path program;  // the folder of the executable
};

DataSearch FindDataFolder(const DataPlaces& places);
// Whether the folder holds a "3dModels" folder.
bool HoldsModels(const std::filesystem::path& folder);
// The places as this process sees them.
DataPlaces ProcessDataPlaces(std::string option);

// Reads the game's models (named relative to the data folder, such as
// "3dModels/Spy1.3ds") from the data folder found. An empty root (the data
// folder is the working folder) leaves the names as they are, so messages
// name the files as before.
class DataFolderMeshLoader : public MeshLoader {
 public:
  DataFolderMeshLoader(MeshLoader& inner, std::filesystem::path root) : inner_(inner), root_(std::move(root)) {}
  std::shared_ptr<const MeshData> Load(const std::string& path) override;

 private:
  MeshLoader& inner_;
  std::filesystem::path root_;
};

}  // namespace zv
