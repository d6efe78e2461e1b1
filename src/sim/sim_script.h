// The headless runner's script: one command a line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/services.h"

namespace zv::sim {


enum class Op {
  Frame, Timer, Run, Layout, CreateShip, SetShip, SetKills, SetClock, MenuShow, MenuHide, MenuSelect, Dump,
  DumpAsteroids
};

struct Command {
  int line = 0;
  Op op = Op::Dump;
  std::vector<Key> keys;
  std::vector<double> numbers;  // the command's numbers in order
  std::string word;             // timer name, layout, ship field
};

class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& what) : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

// Parses the whole script; throws ScriptError at the first bad line.
std::vector<Command> ParseScript(std::string_view text);

}  // namespace zv::sim
