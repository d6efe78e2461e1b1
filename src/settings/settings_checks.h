// What a settings file holds that the game would pass over without a word:
// settings it does not know (named with the nearest one it knows, so that a
// misspelling is found), and one key bound to two actions.
#pragma once

#include <string>
#include <vector>

#include <toml++/toml.h>

#include "settings/settings.h"

namespace zv {

// "FILE:LINE: sound.volumme: unknown setting, did you mean sound.volume?"
// for every value or empty table of `table` whose dotted path is not one of
// `known`; the suggestion only when one is near enough.
std::vector<std::string> UnknownSettings(const toml::table& table, const std::string& file,
                                         const std::vector<std::string>& known);

// "keys.pilot1.fire and keys.pilot2.fire are both "U"" for every key bound
// to two of the pilots' commands or the mute key, or to two of the menu's
// commands or the mute key. The menu's keys are meant to share keys with
// the pilots' (S is pilot 1's backward and the menu's next) and are not
// compared with them.
std::vector<std::string> KeysBoundTwice(const Settings& settings);

}  // namespace zv
