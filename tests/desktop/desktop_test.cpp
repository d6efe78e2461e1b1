// The desktop program's own pieces without a display: where the data folder
// is found, and the settings file written, read back, damaged and mended.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/data_file.h"
#include "assets/data_folder.h"
#include "programs/launch.h"
#include "programs/settings_screens.h"
#include "settings/settings.h"
#include "settings/settings_checks.h"
#include "system/clock_and_messages.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, root_, and removes it afterwards. Both
// DataFolderTest and SettingsTest are this class, so all the paths they use lie under root_.
class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A run that was broken off may have left its folder behind, and old files would change what
    // the tests find.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  // Makes the folder in either case. With `with_models` it also holds 3dModels, the mark by which
  // the search knows a data folder; create_directories makes both levels in one call.
  fs::path Folder(const std::string& name, bool with_models) {
    const fs::path f = root_ / name;
    fs::create_directories(with_models ? f / "3dModels" : f);
    return f;
  }
  // Returns the file byte for byte, with line ends as they are, so that tests can tell whether a
  // save touched anything. A file that cannot be opened gives an empty string.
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
    // Each row takes away the 3dModels of one more place from the front, so the next place in the
    // order has to win.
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
    // Folder() adds 3dModels but does not take it away, so a folder from the row before would
    // still count as a data folder.
    fs::remove_all(root_);
    DataPlaces places;
    places.option = Folder("option", c.option).string();
    places.environment = Folder("environment", c.environment).string();
    places.working = Folder("working", c.working);
    places.program = Folder("games", c.program);
    // This place is not handed over in `places`. The search works it out from the program's
    // folder: a program in root_/games leads to root_/share/games/zorvane.
    Folder("share/games/zorvane", c.installed);
    const DataSearch found = FindDataFolder(places);
    ASSERT_TRUE(found.found);
    EXPECT_EQ(fs::relative(*found.found, root_).string(), c.winner);
  }
}

TEST_F(DataFolderTest, AMissingDataFolderNamesEveryPlaceTried) {
  // `environment` stays empty here, and the places looked for in the text below do not include it.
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
  // How to name the folder, in the first box the player sees.
  EXPECT_NE(text.find("with --data DIR, or with ZORVANE_DATA=DIR"), std::string::npos) << text;
  // A settings problem made up by hand, to see how it is reported when the data folder is missing
  // too.
  SettingsFile settings;
  settings.problems = {"settings.toml:3: window.width must be a whole number from 320 to 16384"};
  // With true as the last argument the settings' problem is left out of the result; with false it
  // follows the search's text as a second entry.
  EXPECT_EQ(StartupProblems(settings, search, true), std::vector<std::string>{text});
  // Started from the desktop, the settings' problems get a box of their own.
  EXPECT_EQ(StartupProblems(settings, search, false),
            (std::vector<std::string>{text, "The settings have problems (the game uses the defaults for what is bad):\n"
                                            "settings.toml:3: window.width must be a whole number from 320 to 16384"}));
}

// A box's text is wrapped to lines that fit.
TEST(WrapLinesTest, LongTextsBreakBetweenWords) {
  // All rows are wrapped at 10 characters, and a line of exactly 10 still fits, such as "three
  // four" or "/very/long". A path too long for one line breaks before a slash, and a line end
  // already in the text stays.
  const struct {
    const char* text;
    const char* wrapped;
  } cases[] = {
      {"short", "short"},
      {"one two three four", "one two\nthree four"},
      {"kept\nline ends", "kept\nline ends"},
      {"a /very/long/path/name here", "a\n/very/long\n/path/name\nhere"},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapLines(c.text, 10), c.wrapped) << c.text;
}

// The menu's web entry says so where no program opens web pages.
TEST_F(DataFolderTest, AWebPageWithoutAnOpenerIsNamed) {
  const fs::path opener = Folder("bin", false) / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\n";
  // A file written by ofstream has no execute permission, which a program needs.
  fs::permissions(opener, fs::perms::owner_all);
  // The list has the form of PATH, with colons between folders. The first folder does not exist,
  // so the search has to go on to the second.
  const std::string with = (root_ / "nothing").string() + ":" + (root_ / "bin").string();
  // An empty text means that an opener was found.
  EXPECT_EQ(NoUrlOpener("file:///about.html", with.c_str()), "");
  EXPECT_EQ(NoUrlOpener("file:///about.html", (root_ / "nothing").c_str()),
            "cannot open file:///about.html: no program to open web pages with (xdg-open) is installed");
  // Without any list of folders the answer is a problem text as well, not a crash.
  EXPECT_NE(NoUrlOpener("file:///about.html", nullptr), "");
}

using SettingsTest = Scratch;

TEST_F(SettingsTest, AMissingFileIsWrittenWithDefaultsAndReadsBackAsWritten) {
  // The zorvane folder does not exist yet either, so loading has to make it before it can write
  // the defaults.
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
  // SaveSettings returns the problem as text, so an empty string means it worked.
  EXPECT_EQ(SaveSettings(first), "");
  // The text is first written under this name; after a good save no such file may remain.
  EXPECT_FALSE(fs::exists(path.string() + ".new"));

  const SettingsFile second = LoadSettings(path);
  EXPECT_TRUE(second.problems.empty());
  // Comparing the texts compares every setting that gets written, and a difference shows up
  // readable in the failure.
  EXPECT_EQ(SettingsText(second.settings), SettingsText(first.settings));
}

TEST_F(SettingsTest, BadValuesAreNamedWithTheirLineAndKeepTheirDefaults) {
  const fs::path path = root_ / "settings.toml";
  const std::string text =
      "[window]\nmode = \"windowed\"\nwidth = 99999\n[sound]\nvolume = 35\nmute = \"yes\"\n"
      "[keys.pilot1]\nfire = \"NoSuchKey\"\n[keys.menu]\nnext = [\"J\", 3]\nchoose = []\ntoggle = \"P\"\n";
  std::ofstream(path) << text;
  SettingsFile file = LoadSettings(path);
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
  // One bad value is enough for SaveSettings to refuse, so the player's text stays as typed.
  EXPECT_EQ(Read(path), text);
}

// Misspelled settings and tables are named with the nearest known one, and
// a key bound to two actions is named; neither keeps the file from being
// saved, nor changes a value read.
TEST_F(SettingsTest, UnknownSettingsAndKeysBoundTwiceAreNamed) {
  const fs::path path = root_ / "settings.toml";
  // The clashes come from a key in the file meeting a default. Pilot 2 gets "U", which pilot 1
  // fires with by default, and the menu's choose gets "Escape", which its toggle has by default.
  std::ofstream(path) << "volumme = 10\n[sound]\nvolumme = 20\nvolume = 30\n[keys.pilot3]\nfire = \"X\"\n"
                         "[keys.pilot2]\nfire = \"U\"\n[keys.menu]\nchoose = [\"Return\", \"Escape\"]\n"
                         "[cheats]\ngod_mode = true\n[display]\nshow_pilot_marker = false\n";
  SettingsFile file = LoadSettings(path);
  const std::string p = path.string();
  EXPECT_EQ(file.problems, (std::vector<std::string>{
                               p + ":1: volumme: unknown setting, did you mean sound.volume?",
                               p + ":3: sound.volumme: unknown setting, did you mean sound.volume?",
                               p + ":5: keys.pilot3: unknown table, did you mean [keys.pilot1]?",
                               p + ":11: cheats: unknown table",
                               p + ":14: display.show_pilot_marker: unknown setting, did you mean "
                                   "display.show_pilot_markers?",
                               p + ": keys.pilot1.fire and keys.pilot2.fire are both \"U\"",
                               p + ": keys.menu.choose and keys.menu.toggle are both \"Escape\""}));
  EXPECT_EQ(file.settings.volume, 30);
  // Unknown names and double bindings leave saving allowed, unlike a value out of range.
  EXPECT_TRUE(file.may_save);
}

TEST(KeysBoundTwiceTest, TheDefaultsBindEveryKeyOnce) { EXPECT_EQ(KeysBoundTwice(Settings{}), std::vector<std::string>{}); }

// Each pair of commands is named once, in the order of its first pair,
// however often the lists repeat a key and however it is spelled; a list
// of 32,000 names is checked in one pass (every pair compared, it took 25 s).
TEST(KeysBoundTwiceTest, EachPairIsNamedOnceInTheOrderOfItsFirstBinding) {
  Settings s;
  s.menu_keys.next = std::vector<std::string>(16000, "S");
  s.menu_keys.next.push_back("Return");
  s.menu_keys.previous = {"W", "Up"};
  // Small "s" is the same key as the "S" of `next`. The expected text spells it as this later list
  // does.
  s.menu_keys.choose = std::vector<std::string>(16000, "s");
  s.menu_keys.choose.push_back("Up");
  // Up stands before Return in this list, yet the clash over Return is expected first, because
  // `next` comes before `previous`. The order follows the first command of each pair.
  s.menu_keys.choose.push_back("Return");
  EXPECT_EQ(KeysBoundTwice(s), (std::vector<std::string>{"keys.menu.next and keys.menu.choose are both \"s\"",
                                                          "keys.menu.next and keys.menu.choose are both \"Return\"",
                                                          "keys.menu.previous and keys.menu.choose are both \"Up\""}));
}

TEST_F(SettingsTest, ADamagedFileIsNamedAndLeftAlone) {
  const fs::path path = root_ / "settings.toml";
  const std::string text = "[window]\nmode = \"windowed\"\n[sound\nvolume = 3\n";
  std::ofstream(path) << text;
  SettingsFile file = LoadSettings(path);
  ASSERT_EQ(file.problems.size(), 1u);
  // rfind with position 0 tests whether the text starts with the path and line; the words after
  // them are left to the test of syntax errors.
  EXPECT_EQ(file.problems[0].rfind(path.string() + ":3: ", 0), 0u) << file.problems[0];
  EXPECT_EQ(SettingsText(file.settings), SettingsText(Settings{}));
  EXPECT_NE(SaveSettings(file), "");
  EXPECT_EQ(Read(path), text);
}

// The usual slips in a hand-edited file are named with their line and what
// was expected, in plain words rather than the parser's rules.
TEST_F(SettingsTest, SyntaxErrorsAreSaidInPlainWords) {
  // `line` is where the problem must be reported and `says` a part of the text expected there.
  // Text that ends with the file gets other words than text cut off by a line end, as the first
  // two rows show.
  const struct {
    std::string text;
    int line;
    std::string says;
  } cases[] = {
      {"[sound]\nvolume = 5\n[keys]\nmute = \"M\n", 4,
       "text in double quotes is not closed: expected a closing \" on the same line"},
      {"[keys]\nmute = \"M", 2, "text in quotes is not closed: expected a closing quote"},
      {"[keys]\nmute = 'M\n", 2, "text in single quotes is not closed: expected a closing ' on the same line"},
      {"[sound]\nvolume = \n", 2, "a value is missing after '=': expected a number, true or false, or text in "
                                  "double quotes, but saw the end of the line"},
      {"[sound\nvolume = 5\n", 1, "a table's name is not closed: expected ']' after it, but saw the end of the line"},
      {"[sound]\nvolume 5\n", 2, "expected '=' between a setting's name and its value, but saw '5'"},
      {"[sound]\nvolume = 5 6\n", 2,
       "expected the end of the line (or a comment starting with #) after the value, but saw '6'"},
      {"[sound]\nvolume = 5\nvolume = 6\n", 3, "the setting 'volume' is given twice"},
      {"[sound]\n[sound]\n", 2, "the table 'sound' is given twice"},
      {"[sound]\nmute = yes\n", 2, "expected a number, true or false, or text in double quotes"},
      {"[keys.menu]\nnext = [\"S\", \"Down\"\n", 2,
       "a list is not closed: expected ']' after its last item, or ',' between items"},
      {"[keys]\nmute = \"\\q\"\n", 2, "a backslash in text in double quotes starts an escape"},
      // What has no plain words of its own keeps the parser's, without its preamble.
      {"[sound]\nvolume = 05\n", 2, "leading zeroes are prohibited"},
  };
  const fs::path path = root_ / "settings.toml";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(path, std::ios::trunc) << c.text;
    const SettingsFile file = LoadSettings(path);
    ASSERT_EQ(file.problems.size(), 1u);
    const std::string prefix = path.string() + ":" + std::to_string(c.line) + ": ";
    EXPECT_EQ(file.problems[0].rfind(prefix, 0), 0u) << file.problems[0];
    // The search starts behind the path and line number, so only the message itself can match.
    EXPECT_NE(file.problems[0].find(c.says, prefix.size()), std::string::npos) << file.problems[0];
    EXPECT_EQ(file.problems[0].find("Error while parsing"), std::string::npos) << file.problems[0];
  }
}

// The options screen's keys change the settings it edits, each value
// within its range; a pilot's key taken by another command is refused and
// the old key stays; a network game's match options stay the host's.
TEST(OptionsScreenTest, KeysChangeTheSettingsWithinTheirRanges) {
  using K = ScreenKey;
  // Each row starts on the top row of a new screen with default settings. Going down come volume,
  // mute, window mode and frame cap; going up past the top come clock_starts_with_match,
  // pilots_keep_ships, the kill limit and the match length. The last row tries the first two of
  // those while the match options are locked.
  const struct {
    const char* what;
    std::vector<K> keys;
    std::function<bool(const Settings&)> holds;
    bool match_locked = false;
  } cases[] = {
      {"volume down to 50", {K::Left, K::Left, K::Left, K::Left, K::Left}, [](const Settings& s) { return s.volume == 50; }},
      {"volume stops at 100", {K::Right, K::Right}, [](const Settings& s) { return s.volume == 100; }},
      {"mute by Enter", {K::Down, K::Choose}, [](const Settings& s) { return s.mute; }},
      {"window mode", {K::Down, K::Down, K::Right}, [](const Settings& s) { return s.window_mode == WindowMode::Windowed; }},
      {"frame cap steps", {K::Down, K::Down, K::Down, K::Right, K::Right}, [](const Settings& s) { return s.max_fps == 144; }},
      {"up from the top wraps to the last row", {K::Up, K::Choose},
       [](const Settings& s) { return s.clock_starts_with_match; }},
      {"match length steps and stops", {K::Up, K::Up, K::Up, K::Up, K::Left, K::Left, K::Left},
       [](const Settings& s) { return s.match_length == 60; }},
      {"kill limit", {K::Up, K::Up, K::Up, K::Right, K::Right}, [](const Settings& s) { return s.kill_limit == 2; }},
      {"match options locked", {K::Up, K::Choose, K::Up, K::Right},
       [](const Settings& s) { return !s.clock_starts_with_match && !s.pilots_keep_ships; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OptionsScreen screen(Settings{}, c.match_locked);
    // Press returns true as long as the screen stays open, also when a value is at its limit or
    // locked. Leave is the key that returns false.
    for (const K key : c.keys) EXPECT_TRUE(screen.Press(key));
    EXPECT_TRUE(c.holds(screen.Edited()));
    EXPECT_FALSE(screen.Press(K::Leave));
  }

  OptionsScreen screen(Settings{}, false);
  for (int i = 0; i < 10; ++i) screen.Press(K::Down);  // pilot 1's fire
  // On a key's row Choose does not change a value but waits for the next key, which arrives by
  // name through KeyPressed.
  screen.Press(K::Choose);
  EXPECT_TRUE(screen.WaitingForKey());
  screen.KeyPressed("Right");  // pilot 2 turns right with it
  // A refused key changes nothing, and the note on the screen says why.
  EXPECT_EQ(screen.Edited().keys[0].fire, "U");
  EXPECT_NE(screen.Screen().note.find("Right is bound to another command already; U stays"), std::string::npos);
  screen.Press(K::Choose);
  screen.KeyPressed("F4");  // the options screen's own key
  EXPECT_EQ(screen.Edited().keys[0].fire, "U");
  EXPECT_NE(screen.Screen().note.find("F4 is kept for its own use; U stays"), std::string::npos);
  screen.Press(K::Choose);
  screen.KeyPressed("K");
  EXPECT_EQ(screen.Edited().keys[0].fire, "K");
  // Ten steps down from row 0 led to this row, and it shows the new key.
  EXPECT_EQ(screen.Screen().rows[10].value, "K");
  // Escape while waiting keeps the key and stays on the screen.
  screen.Press(K::Choose);
  // Here Leave only ends the waiting, so Press returns true where it otherwise returns false.
  EXPECT_TRUE(screen.Press(K::Leave));
  EXPECT_FALSE(screen.WaitingForKey());
  EXPECT_EQ(screen.Edited().keys[0].fire, "K");
}

TEST_F(SettingsTest, EveryRangeTakesItsBoundsAndRefusesWhatLiesBeyond) {
  const struct {
    const char *table, *key;
    int lo, hi;
  } ranges[] = {{"window", "width", 320, 16384},
                {"window", "height", 240, 16384},
                {"display", "max_fps", 0, 1000},
                {"sound", "volume", 0, 100}};
  const fs::path path = root_ / "settings.toml";
  for (const auto& r : ranges) {
    // Both bounds belong to the range and the values one step outside do not. For the volume these
    // are 0, 100, -1 and 101.
    for (const int value : {r.lo, r.hi, r.lo - 1, r.hi + 1}) {
      SCOPED_TRACE(std::string(r.key) + " = " + std::to_string(value));
      std::ofstream(path, std::ios::trunc) << "[" << r.table << "]\n" << r.key << " = " << value << "\n";
      const SettingsFile file = LoadSettings(path);
      const bool inside = value >= r.lo && value <= r.hi;
      EXPECT_EQ(file.problems.empty(), inside) << (file.problems.empty() ? "" : file.problems[0]);
      // A value out of range also forbids saving, since a save could otherwise replace what the
      // player typed.
      EXPECT_EQ(file.may_save, inside);
    }
  }
}

// Runs `load` and fails the test when it takes longer than `seconds`.
template <class Load>
SettingsFile Timed(double seconds, Load&& load) {
  // The steady clock does not jump when the system's time is set. The limit is checked once load()
  // has returned, so it measures a slow load and does not interrupt one.
  const auto start = std::chrono::steady_clock::now();
  SettingsFile file = load();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), seconds);
  return file;
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNamedWithWhyAndLeftAlone) {
  const fs::path folder = root_ / "folder", fifo = root_ / "fifo", zero = root_ / "zero", loop = root_ / "loop";
  const fs::path large = root_ / "large", deep_header = root_ / "deep_header", deep_key = root_ / "deep_key";
  const fs::path deep_array = root_ / "deep_array", deep_table = root_ / "deep_table";
  fs::create_directory(folder);
  // Opening a fifo to read waits until something opens it to write, so loading has to find out
  // what it is before it opens it in the usual way.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // /dev/zero has no end, so reading it whole would never finish.
  fs::create_symlink("/dev/zero", zero);
  // A link to itself, which the system gives up following.
  fs::create_symlink(loop, loop);
  // The "# " and the line end take the file just past 1 MiB. Its content is a plain comment, so
  // only the size can be the problem.
  std::ofstream(large) << "# " << std::string(kMiB, 'x') << "\n";
  std::string dots;
  // Each ".a" is one more level in a dotted name: 40,000 in the table's header, and twice as many
  // in the key below.
  for (int i = 0; i < 40000; ++i) dots += ".a";
  std::ofstream(deep_header) << "[window]\nmode = \"windowed\"\n[a" << dots << "]\n";
  std::ofstream(deep_key) << "# a comment\nb" << dots << dots << " = 1\n";
  std::ofstream(deep_array) << "x = " << std::string(100000, '[') << std::string(100000, ']') << "\n";
  std::ofstream(deep_table) << "x = " << [] {
    std::string nested;
    // Forty open braces are only a little over the limit of 32, and none is closed. The depth has
    // to be reported, not the missing braces.
    for (int i = 0; i < 40; ++i) nested += "{a = ";
    return nested;
  }() << "\n";
  const struct {
    fs::path path;
    std::string problem;
  } cases[] = {
      {folder, folder.string() + ": not a regular file"},
      {fifo, fifo.string() + ": not a regular file"},
      {zero, zero.string() + ": not a regular file"},
      {loop, loop.string() + ": Too many levels of symbolic links"},
      {large, large.string() + ": larger than 1 MiB"},
      {deep_header, deep_header.string() + ":3: nested more than 32 levels deep"},
      {deep_key, deep_key.string() + ":2: nested more than 32 levels deep"},
      {deep_array, deep_array.string() + ":1: nested more than 32 levels deep"},
      {deep_table, deep_table.string() + ":1: nested more than 32 levels deep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.filename().string());
    // symlink_status looks at the link itself, so `zero` and `loop` do not count as regular files.
    // Only regular ones are read here, as reading the fifo would block the test.
    const bool regular = fs::is_regular_file(fs::symlink_status(c.path));
    const std::string before = regular ? Read(c.path) : "";
    SettingsFile file = Timed(2, [&] { return LoadSettings(c.path); });
    ASSERT_EQ(file.problems.size(), 1u);
    EXPECT_NE(file.problems[0].find(c.problem), std::string::npos) << file.problems[0];
    // None of these files gives a single setting, not even deep_header, whose window mode stands
    // before the bad line.
    EXPECT_EQ(SettingsText(file.settings), SettingsText(Settings{}));
    // Gives the save something to write, so that its refusal is not just a case of nothing having
    // changed.
    file.settings.mute = true;
    EXPECT_NE(SaveSettings(file), "");
    if (regular) {
      EXPECT_EQ(Read(c.path), before);
    }
    // The refused save must not have put a plain file in place of either link.
    EXPECT_EQ(fs::is_symlink(c.path), c.path == zero || c.path == loop);
  }
}

TEST_F(SettingsTest, ASaveChangesOnlyTheValuesSetAndKeepsThePlayersText) {
  const fs::path path = root_ / "settings.toml";
  // Has what a rewrite would easily lose: odd spacing, single quotes, comments and an unknown
  // table. The "[sound]" inside a string must not be taken for the table's header when mute is
  // added.
  const std::string text =
      "# My settings, tuned by hand.\n"
      "[window]\n"
      "mode   =   'fullscreen'   # as I like it\n"
      "[extra]\n"
      "kept = { a = [1, 2], b = \"[sound]\" }\n"
      "[sound]\n"
      "volume = 40\n";
  std::ofstream(path) << text;
  SettingsFile file = LoadSettings(path);
  // A table the game does not know is named, and kept.
  ASSERT_EQ(file.problems, std::vector<std::string>{path.string() + ":4: extra: unknown table"});
  // Mute is not in the file yet: it goes under [sound]; the window mode is
  // replaced where it stands; the pilot's key goes into a new table.
  file.settings.mute = true;
  file.settings.window_mode = WindowMode::Windowed;
  file.settings.keys[0].fire = "Space";
  EXPECT_EQ(SaveSettings(file), "");
  // The new mute line goes directly below the [sound] header, before volume. The replaced mode
  // changes to double quotes but keeps its spacing and comment, and the new table goes to the end
  // after an empty line.
  EXPECT_EQ(Read(path),
            "# My settings, tuned by hand.\n"
            "[window]\n"
            "mode   =   \"windowed\"   # as I like it\n"
            "[extra]\n"
            "kept = { a = [1, 2], b = \"[sound]\" }\n"
            "[sound]\n"
            "mute = true\n"
            "volume = 40\n"
            "\n[keys.pilot1]\nfire = \"Space\"\n");
  const SettingsFile again = LoadSettings(path);
  // The unknown table is still there, so the same problem is named again.
  EXPECT_EQ(again.problems, file.problems);
  EXPECT_EQ(SettingsText(again.settings), SettingsText(file.settings));

  // Back as they were: the values change back, the rest stays.
  file.settings.mute = false;
  file.settings.window_mode = WindowMode::Fullscreen;
  EXPECT_EQ(SaveSettings(file), "");
  const std::string after = Read(path);
  EXPECT_NE(after.find("mode   =   \"fullscreen\"   # as I like it\n"), std::string::npos) << after;
  EXPECT_NE(after.find("mute = false\n"), std::string::npos) << after;
  EXPECT_NE(after.find("[extra]\nkept = { a = [1, 2], b = \"[sound]\" }\n"), std::string::npos) << after;
  // Saving what the file already holds leaves it untouched.
  const auto written = fs::last_write_time(path);
  EXPECT_EQ(SaveSettings(file), "");
  // An unchanged time shows that the file was not written again with the same bytes.
  EXPECT_EQ(fs::last_write_time(path), written);
  EXPECT_EQ(Read(path), after);
}

TEST_F(SettingsTest, ASaveGoesThroughASymbolicLinkToItsFile) {
  const fs::path dotfiles = root_ / "dotfiles", link = root_ / "config" / "settings.toml";
  fs::create_directories(dotfiles);
  fs::create_directories(link.parent_path());
  const std::string text = "# from my dotfiles\n[sound]\nmute = false\n";
  std::ofstream(dotfiles / "zorvane.toml") << text;
  // A relative target counts from the folder of the link, config, and not from the working folder.
  fs::create_symlink("../dotfiles/zorvane.toml", link);
  SettingsFile file = LoadSettings(link);
  ASSERT_TRUE(file.problems.empty());
  file.settings.mute = true;
  EXPECT_EQ(SaveSettings(file), "");
  // Renaming the temporary file onto the link's own path would replace the link. The rename has to
  // happen at the link's target.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(dotfiles / "zorvane.toml"), "# from my dotfiles\n[sound]\nmute = true\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dotfiles), {}), 1);  // no temporary file left

  // A link to a file not made yet: the defaults are written there.
  const fs::path dangling = root_ / "config" / "other.toml";
  // The target does not exist, so loading treats this as a missing settings file and not as one
  // that cannot be read.
  fs::create_symlink(dotfiles / "new.toml", dangling);
  EXPECT_TRUE(LoadSettings(dangling).problems.empty());
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(Read(dotfiles / "new.toml"), SettingsText(Settings{}));
}

TEST_F(SettingsTest, AFailedWriteSaysWhy) {
  const fs::path path = root_ / "settings.toml";
  // A folder of that name makes opening the temporary file fail for every user, while withheld
  // permissions would not stop root.
  fs::create_directory(path.string() + ".new");  // where the temporary file would go
  // settings.toml is missing, so loading tries to write the defaults, and that is the write that
  // fails.
  const SettingsFile file = LoadSettings(path);
  ASSERT_EQ(file.problems.size(), 1u);
  EXPECT_EQ(file.problems[0], "cannot write " + path.string() + ".new: Is a directory");
  // The failure came before the rename, so no empty or half-written settings file is left behind.
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace zv
