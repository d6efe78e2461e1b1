// Files from the disk: what is not a regular file, or is too large, is
// refused at once by every reader; a model is parsed again only when its
// file changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "assets/assimp_mesh_loader.h"
#include "assets/data_file.h"
#include "render/texture_cache.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// The message of the std::runtime_error `read` throws; empty when it throws
// none.
std::string Refusal(const std::function<void()>& read) {
  try {
    read();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

size_t Vertices(const MeshData& mesh) {
  size_t n = 0;
  for (const MeshPart& part : mesh.parts) n += part.vertices.size();
  return n;
}

class DataFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zorvane-data-files-" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  void CopyModel(const std::string& model, const std::string& name) const {
    fs::copy_file(fs::path(ZORVANE_MODELS_DIR) / model, Path(name), fs::copy_options::overwrite_existing);
  }

  fs::path folder_;
};

TEST_F(DataFilesTest, ReadsRegularFilesUpToTheLimit) {
  Write("limit", std::string(16, 'x'));
  EXPECT_EQ(ReadDataFile(Path("limit"), 16).size(), 16u);
  Write("over", std::string(17, 'x'));
  EXPECT_EQ(Refusal([&] { ReadDataFile(Path("over"), 16); }),
            "cannot read " + Path("over") + ": larger than 16 bytes");
}

// A folder, a FIFO no one writes to and a symbolic link to /dev/zero, named
// like a model and like a picture: each reader refuses each of them at once
// (before, opening the FIFO blocked for ever and /dev/zero was read until
// memory ran out).
TEST_F(DataFilesTest, SpecialFilesAreRefusedAtOnce) {
  const std::pair<const char*, std::function<void(const std::string&)>> kinds[] = {
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const auto& [kind, make] : kinds) {
    SCOPED_TRACE(kind);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    make(Path("Spy1.3ds"));
    make(Path("Spy1.jpg"));

    EXPECT_EQ(Refusal([&] { ReadDataFile(Path("Spy1.jpg"), kLargestDataFile); }),
              "cannot read " + Path("Spy1.jpg") + ": not a regular file");
    AssimpMeshLoader meshes;
    EXPECT_EQ(Refusal([&] { meshes.Load(Path("Spy1.3ds")); }), "cannot load model " + Path("Spy1.3ds") +
                                                                   ": cannot read " + Path("Spy1.3ds") +
                                                                   ": not a regular file");

    // The material is drawn untextured, as for a missing picture.
    MaterialLibrary library("GLMaterialLibrary1");
    library.texture_folder = folder_.string();
    Material m;
    m.name = "Hull1";
    m.picture = "Spy1.jpg";
    m.picture_is_file = true;
    TextureCache textures([](std::string_view) { return std::span<const unsigned char>(); },
                          kLargestPictureSide);
    Picture p;
    EXPECT_FALSE(textures.LoadPicture(&library, m, p));
  }
}

// A model in a folder that cannot be looked into is named with the
// system's reason, not the importer's bare "unable to open"; a model that is
// simply missing is named as missing.
TEST_F(DataFilesTest, AModelThatCannotBeReachedIsNamedWithWhy) {
  fs::create_directory_symlink(Path("loop"), Path("loop"));
  fs::create_directory(Path("locked"));
  CopyModel("Spy1.3ds", "locked/Spy1.3ds");
  fs::permissions(Path("locked"), fs::perms::none);
  struct Case {
    std::string model, reason;
  };
  std::vector<Case> cases = {{"loop/Spy1.3ds", "Too many levels of symbolic links"},
                             {"missing/Spy1.3ds", "No such file or directory"}};
  // The superuser reads through any permission.
  if (::geteuid() != 0) cases.push_back({"locked/Spy1.3ds", "Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    AssimpMeshLoader meshes;
    const std::string refusal = Refusal([&] { meshes.Load(Path(c.model)); });
    EXPECT_NE(refusal.find(Path(c.model) + ": " + c.reason), std::string::npos) << refusal;
  }
  fs::permissions(Path("locked"), fs::perms::owner_all);
}

TEST_F(DataFilesTest, AModelIsParsedAgainOnlyWhenItsFileChanged) {
  AssimpMeshLoader meshes;
  CopyModel("Spy5.3ds", "ship.3ds");
  const auto first = meshes.Load(Path("ship.3ds"));
  EXPECT_EQ(meshes.Load(Path("ship.3ds")), first) << "an unchanged file was parsed again";

  // The same bytes with a newer modification time: parsed again.
  struct stat info {};
  ASSERT_EQ(stat(Path("ship.3ds").c_str(), &info), 0);
  const timespec later[2] = {info.st_atim, {info.st_mtim.tv_sec + 1, info.st_mtim.tv_nsec}};
  ASSERT_EQ(utimensat(AT_FDCWD, Path("ship.3ds").c_str(), later, 0), 0);
  const auto touched = meshes.Load(Path("ship.3ds"));
  EXPECT_NE(touched, first);
  EXPECT_EQ(Vertices(*touched), Vertices(*first));

  // Another model under the same name: its own mesh.
  CopyModel("Spy4.3ds", "ship.3ds");
  const auto other = meshes.Load(Path("ship.3ds"));
  EXPECT_NE(other, touched);
  EXPECT_NE(Vertices(*other), Vertices(*first));

  // Gone: the same failure as for a file never there.
  fs::remove(Path("ship.3ds"));
  EXPECT_EQ(Refusal([&] { meshes.Load(Path("ship.3ds")); }),
            Refusal([&] { AssimpMeshLoader().Load(Path("ship.3ds")); }));
  EXPECT_NE(Refusal([&] { meshes.Load(Path("ship.3ds")); }), "");
}

}  // namespace
}  // namespace zv
