// The headless runner's script: one command a line.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/services.h"
#include "core/text_lines.h"
#include "match/match_options.h"

namespace zv::sim {

enum class Op {
  Frame, Timer, Run, Layout, CreateShip, SetShip, SetKills, SetClock, MenuShow, MenuHide, MenuSelect, Dump,
  DumpAsteroids, Recording, SetWall, SetWindow, Close, Tap, Ticks, SetMatch
};

struct Command {
  int line = 0;
  Op op = Op::Dump;
  std::vector<Key> keys;
  std::vector<double> numbers;  // the command's numbers in order
  std::string word;             // timer name, layout, ship field, recorded build, match option
};

// The largest time in seconds a script may name, and the furthest its wall
// clock may go: there even the fastest `run`'s frame step still moves it.
inline constexpr double kMostSeconds = 1e9;

class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& what) : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

// Reads a script one command at a time, passing over blank lines and
// comments. A script whose first command is `recording` is a recording made
// by a program: there a last line that no line end closes was cut short.
class ScriptReader {
 public:
  explicit ScriptReader(std::string_view text) : lines_(text) {}
  // The next command, or nothing after the last; throws ScriptError at a
  // line that cannot be parsed.
  std::optional<Command> Next();

 private:
  LineWalker lines_;
  bool first_ = true;
  bool recording_ = false;
};

// Parses the whole script; throws ScriptError at the first bad line.
std::vector<Command> ParseScript(std::string_view text);

// The `set match` lines that turn a game's options `before` into `after`,
// one for each option that differs, each ending in a line end.
std::string MatchOptionLines(const MatchOptions& before, const MatchOptions& after);
// The options with the one a `set match` command names set as it says.
MatchOptions WithMatchOption(MatchOptions options, const Command& c);

// The script's name of a key ("W", "Up", "KP_3").
std::string_view KeyName(Key key);

}  // namespace zv::sim
