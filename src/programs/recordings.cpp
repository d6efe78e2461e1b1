/*
 * Picks the file a new recording goes to and thins out the old ones, judging age by the UTC time
 * in the names rather than by the files' own dates. NewRecordingPath settles the new path before
 * it removes anything, and leaves creating the file to its caller.
 */
#include "programs/recordings.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <vector>

namespace zv {
namespace {

std::string UtcFormat(std::time_t when, const char* format) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[64];
  // strftime returns 0 when the text and its end mark do not fit in the 64 bytes, which gives an
  // empty string.
  return std::string(text, std::strftime(text, sizeof text, format, &utc));
}

// Names of recordings start with their time, so that they sort by it.
bool IsRecordingName(const std::string& name) {
  const std::regex pattern(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_[a-z-]+(-\d+)?\.sim)");
  return std::regex_match(name, pattern);
}

}  // namespace

std::filesystem::path DefaultReplayFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  // A relative XDG_DATA_HOME counts as unset, as the XDG rules ask.
  if (data && *data == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = ".local/share";
  }
  return base / "zorvane" / "replays";
}

std::string UtcText(std::time_t when) {
  return UtcFormat(when, "%Y-%m-%d %H:%M:%S UTC");
}

std::filesystem::path NewRecordingPath(const std::filesystem::path& folder, std::string_view program,
                                       std::time_t when, int keep) {
  std::filesystem::create_directories(folder);
  const std::string stem = UtcFormat(when, "%Y-%m-%d_%H-%M-%S_") + std::string(program);
  std::filesystem::path path = folder / (stem + ".sim");
  for (int n = 2; std::filesystem::exists(path); ++n)
    path = folder / (stem + "-" + std::to_string(n) + ".sim");

  std::vector<std::string> older;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && IsRecordingName(name)) older.push_back(name);
  }
  // The new file does not exist yet; it counts as the newest.
  std::sort(older.begin(), older.end());
  // A keep of 0 or less acts like 1: only the new recording is left room.
  const size_t room = keep > 0 ? static_cast<size_t>(keep - 1) : 0;
  std::error_code ignored;
  // With keep 3 and five older files, room is 2 and i runs from 0 to 2, so two stay. Writing size
  // minus room instead would wrap when there are fewer files than room.
  for (size_t i = 0; i + room < older.size(); ++i) std::filesystem::remove(folder / older[i], ignored);
  return path;
}

}  // namespace zv
