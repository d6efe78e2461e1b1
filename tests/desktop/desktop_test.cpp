// The desktop program's own pieces without a display: where the data folder
// is found, and the settings file written, read back, damaged and mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/data_folder.h"
#include "settings/settings.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path Folder(const std::string& name, bool with_models) {
    const fs::path f = root_ / name;
    fs::create_directories(with_models ? f / "3dModels" : f);
    return f;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path root_;
};

using DataFolderTest = Scratch;

TEST_F(DataFolderTest, PlacesAreTriedInOrder) {
  // Each case: which of the places hold 3dModels, and which one must win.
  const struct {
    bool option, environment, working, program, installed;
    const char* winner;
  } cases[] = {
      {true, true, true, true, true, "option"},
      {false, true, true, true, true, "environment"},
      {false, false, true, true, true, "working"},
      {false, false, false, true, true, "games"},
      {false, false, false, false, true, "share/games/zorvane"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.winner);
    fs::remove_all(root_);
    DataPlaces places;
    places.option = Folder("option", c.option).string();
    places.environment = Folder("environment", c.environment).string();
    places.working = Folder("working", c.working);
    places.program = Folder("games", c.program);
    Folder("share/games/zorvane", c.installed);
    const DataSearch found = FindDataFolder(places);
    ASSERT_TRUE(found.found);
    EXPECT_EQ(fs::relative(*found.found, root_).string(), c.winner);
  }
}

TEST_F(DataFolderTest, AMissingDataFolderNamesEveryPlaceTried) {
  DataPlaces places;
  places.option = Folder("given", false).string();
  places.working = Folder("here", false);
  places.program = Folder("games", false);
  const DataSearch search = FindDataFolder(places);
  EXPECT_FALSE(search.found);
  const std::string text = search.Failure();
  for (const char* where : {"--data", "given", "the working folder", "here", "the program's folder", "games",
                            "the installed data folder", "share/games/zorvane"})
    EXPECT_NE(text.find(where), std::string::npos) << where << " missing from: " << text;
}

using SettingsTest = Scratch;

TEST_F(SettingsTest, AMissingFileIsWrittenWithDefaultsAndReadsBackAsWritten) {
  const fs::path path = root_ / "zorvane" / "settings.toml";
  SettingsFile first = LoadSettings(path);
  EXPECT_TRUE(first.problems.empty());
  ASSERT_TRUE(fs::exists(path));
  EXPECT_NE(Read(path).find("# "), std::string::npos) << "the defaults come with comments";

  first.settings.window_mode = WindowMode::Windowed;
  first.settings.window_width = 800;
  first.settings.max_fps = 0;
  first.settings.volume = 35;
  first.settings.mute = true;
  first.settings.keys[1].fire = "Right Ctrl";
  first.settings.menu_keys.next = {"J"};
  first.settings.menu_keys.choose = {"Space", "Return"};
  first.settings.mute_key = "N";
  first.settings.keys[0].fire = "\\";  // a name that needs an escape in the file
  EXPECT_EQ(SaveSettings(first), "");
  EXPECT_FALSE(fs::exists(path.string() + ".new"));

  const SettingsFile second = LoadSettings(path);
  EXPECT_TRUE(second.problems.empty());
  EXPECT_EQ(SettingsText(second.settings), SettingsText(first.settings));
}

TEST_F(SettingsTest, BadValuesAreNamedWithTheirLineAndKeepTheirDefaults) {
  const fs::path path = root_ / "settings.toml";
  const std::string text =
      "[window]\nmode = \"windowed\"\nwidth = 99999\n[sound]\nvolume = 35\nmute = \"yes\"\n"
      "[keys.pilot1]\nfire = \"NoSuchKey\"\n[keys.menu]\nnext = [\"J\", 3]\nchoose = []\ntoggle = \"P\"\n";
  std::ofstream(path) << text;
  const SettingsFile file = LoadSettings(path);
  const std::string p = path.string();
  EXPECT_EQ(file.problems, (std::vector<std::string>{
                               p + ":3: window.width must be a whole number from 320 to 16384",
                               p + ":6: sound.mute must be true or false",
                               p + ":8: keys.pilot1.fire must name a key, such as \"D\", "
                                   "\"Right\" or \"Keypad 3\"",
                               p + ":10: keys.menu.next must name keys, such as [\"S\", \"Down\"]",
                               p + ":11: keys.menu.choose must name keys, such as [\"S\", \"Down\"]"}));
  const Settings defaults;
  EXPECT_EQ(file.settings.window_mode, WindowMode::Windowed);  // good values are taken
  EXPECT_EQ(file.settings.volume, 35);
  EXPECT_EQ(file.settings.window_width, defaults.window_width);
  EXPECT_EQ(file.settings.mute, defaults.mute);
  EXPECT_EQ(file.settings.keys[0].fire, defaults.keys[0].fire);
  EXPECT_EQ(file.settings.menu_keys.next, defaults.menu_keys.next);
  EXPECT_EQ(file.settings.menu_keys.toggle, std::vector<std::string>{"P"});  // one name for a list of one
  // The user's file is never overwritten.
  EXPECT_NE(SaveSettings(file), "");
  EXPECT_EQ(Read(path), text);
}

TEST_F(SettingsTest, ADamagedFileIsNamedAndLeftAlone) {
  const fs::path path = root_ / "settings.toml";
  const std::string text = "[window]\nmode = \"windowed\"\n[sound\nvolume = 3\n";
  std::ofstream(path) << text;
  const SettingsFile file = LoadSettings(path);
  ASSERT_EQ(file.problems.size(), 1u);
  EXPECT_EQ(file.problems[0].rfind(path.string() + ":3: ", 0), 0u) << file.problems[0];
  EXPECT_EQ(SettingsText(file.settings), SettingsText(Settings{}));
  EXPECT_NE(SaveSettings(file), "");
  EXPECT_EQ(Read(path), text);
}

}  // namespace
}  // namespace zv
