// The settings file's text as the player wrote it: how deep it nests before
// the TOML parser sees it, and values changed in place so that everything
// else in the file (comments, order, spacing, tables the game does not know)
// stays as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

namespace zv {

// The deepest nesting a settings file may have, counting open arrays and
// inline tables and the parts of a dotted key or table name together: the
// parser recurses once per level, so a few hundred kilobytes of dots would
// otherwise exhaust the stack.
inline constexpr int kDeepestNesting = 32;

// The number of the first line that nests deeper than kDeepestNesting; 0
// when none does.
int TooDeepLine(std::string_view text);

// A value to write: its dotted path ("sound.mute") and its TOML text.
struct SettingValue {
  std::string path;
  std::string text;
};

// `text`, whose parse is `table`, with each value set: a value already in
// the file is replaced where it stands; a missing one goes below its
// table's header, or into a new table at the end when there is none.
std::string WithValues(std::string_view text, const toml::table& table, const std::vector<SettingValue>& values);

}  // namespace zv
