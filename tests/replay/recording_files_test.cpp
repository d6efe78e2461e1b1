// The recording's file: text handed to the writing thread in small buffers,
// with flushes whenever, arrives whole and in order, and a failed write is
// reported; and the folder of recordings keeps the newest ones and nothing
// else of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "programs/recordings.h"
#include "replay/background_writer.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

fs::path ScratchFolder(const char* name) {
  const fs::path folder = fs::path(::testing::TempDir()) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

TEST(BackgroundWriter, EverythingArrivesInOrder) {
  const fs::path path = ScratchFolder("writer") / "lines.txt";
  std::string expected;
  {
    // Buffers of 64 bytes: most lines fill one, some are longer than both.
    sim::BackgroundWriter writer(path, 64);
    for (int i = 0; i < 3000; ++i) {
      const std::string line = std::to_string(i) + std::string(static_cast<size_t>(i * 7 % 150), 'x') + "\n";
      writer.Append(line);
      expected += line;
      if (i % 5 == 0) writer.Flush();
    }
    EXPECT_FALSE(writer.Failed());
  }
  std::ifstream in(path, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), {}};
  EXPECT_TRUE(written == expected) << written.size() << " bytes written of " << expected.size();
}

TEST(BackgroundWriter, FailuresAreReported) {
  EXPECT_THROW(sim::BackgroundWriter(ScratchFolder("writer-failures") / "no-such-folder" / "x.sim"),
               std::runtime_error);
  sim::BackgroundWriter full("/dev/full", 64);
  full.Append("frame 0.02\n");
  full.Finish();
  EXPECT_TRUE(full.Failed());
}

TEST(Recordings, NewestAreKeptAndOtherFilesLeftAlone) {
  const fs::path folder = ScratchFolder("replays");
  std::vector<std::string> made;
  for (int minute = 0; minute < 55; ++minute) {
    char name[64];
    std::snprintf(name, sizeof name, "2024-05-01_12-%02d-00_zorvane%s.sim", minute,
                  minute % 2 ? "-duel" : "");
    made.push_back(name);
  }
  for (const char* other : {"notes.txt", "my-best.sim", "2024-05-01_12-00-00_zorvane.sim.bak"})
    made.push_back(other);
  for (const auto& name : made) std::ofstream(folder / name) << "x\n";

  // 2024-05-01 13:00:00 UTC, the same second as a recording already there.
  const std::time_t one_pm = 1714568400;
  std::ofstream(folder / "2024-05-01_13-00-00_zorvane.sim") << "x\n";
  const fs::path path = NewRecordingPath(folder, "zorvane", one_pm, 50);
  EXPECT_EQ(path.filename(), "2024-05-01_13-00-00_zorvane-2.sim");
  EXPECT_FALSE(fs::exists(path));

  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  // 56 recordings were there: the 7 oldest go, 49 stay beside the new one.
  std::vector<std::string> expected(made.begin() + 7, made.begin() + 55);
  expected.push_back("2024-05-01_13-00-00_zorvane.sim");
  for (const char* other : {"notes.txt", "my-best.sim", "2024-05-01_12-00-00_zorvane.sim.bak"})
    expected.push_back(other);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(UtcText(one_pm), "2024-05-01 13:00:00 UTC");
}

}  // namespace
}  // namespace zv
