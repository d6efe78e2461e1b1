/*
 * Chooses the data folder and loads models relative to it. ProcessDataPlaces gathers the
 * candidates, FindDataFolder tests them in order of precedence, and Failure turns the record of
 * tried places into a message. DataFolderMeshLoader puts its root before relative model names and
 * passes absolute ones through unchanged.
 */
#include "assets/data_folder.h"

#include <cstdlib>
#include <system_error>

namespace zv {

bool HoldsModels(const std::filesystem::path& folder) {
  // With an error code, a folder that cannot be examined counts as unsuitable instead of throwing.
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(folder / "3dModels", ec);
}

std::string DataSearch::Failure() const {
  std::string text = "no data folder (a folder holding 3dModels) found; tried ";
  for (size_t i = 0; i < tried.size(); ++i) text += (i ? ", " : "") + tried[i];
  return text + ". Name the folder with --data DIR, or with ZORVANE_DATA=DIR in the environment";
}

DataSearch FindDataFolder(const DataPlaces& places) {
  DataSearch search;
  const auto consider = [&](const char* where, const std::filesystem::path& folder) {
    // Once a folder is found later calls do nothing, so it stays the last entry in tried.
    if (search.found || folder.empty()) return;
    search.tried.push_back(std::string(where) + " " + folder.string());
    if (HoldsModels(folder)) search.found = folder;
  };
  consider("--data", places.option);
  consider("$ZORVANE_DATA", places.environment);
  consider("the working folder", places.working);
  consider("the program's folder", places.program);
  // A program in /usr/games gives /usr/share/games/zorvane.
  if (!places.program.empty())
    consider("the installed data folder",
             (places.program / ".." / "share" / "games" / "zorvane").lexically_normal());
  return search;
}

DataPlaces ProcessDataPlaces(std::string option) {
  DataPlaces places;
  places.option = std::move(option);
  if (const char* env = std::getenv("ZORVANE_DATA")) places.environment = env;
  std::error_code ec;
  places.working = std::filesystem::current_path(ec);
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) places.program = exe.parent_path();
  return places;
}

std::shared_ptr<const MeshData> DataFolderMeshLoader::Load(const std::string& path) {
  const std::filesystem::path p(path);
  return inner_.Load(root_.empty() || p.is_absolute() ? path : (root_ / p).string());
}

}  // namespace zv
