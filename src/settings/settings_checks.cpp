#include "settings/settings_checks.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <numeric>
#include <utility>

namespace zv {
namespace {

size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string_view LastPart(std::string_view path) {
  const size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

std::string_view TablePart(std::string_view path) {
  const size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : path.substr(0, dot);
}

// The known path nearest to `path`: the whole path compared, or its last
// part with one more step when the tables differ (`volumme` outside
// [sound] is near sound.volume). Empty when none is near enough.
std::string Nearest(const std::string& path, const std::vector<std::string>& known) {
  std::string best;
  size_t best_distance = std::max<size_t>(2, LastPart(path).size() / 3) + 1;
  for (const std::string& k : known) {
    const size_t tables = TablePart(path) == TablePart(k) ? 0 : 1;
    const size_t d = std::min(EditDistance(path, k), EditDistance(LastPart(path), LastPart(k)) + tables);
    if (d < best_distance) {
      best_distance = d;
      best = k;
    }
  }
  return best;
}

// The known table nearest to `path`, within two edits; empty when none is.
std::string NearestTable(const std::string& path, const std::vector<std::string>& known) {
  std::string best;
  size_t best_distance = 3;
  for (const std::string& k : known)
    if (const size_t d = EditDistance(path, TablePart(k)); d < best_distance) {
      best_distance = d;
      best = std::string(TablePart(k));
    }
  return best;
}

bool KnownTable(const std::string& path, const std::vector<std::string>& known) {
  return std::any_of(known.begin(), known.end(), [&](const std::string& k) { return k.starts_with(path + "."); });
}

// What is unknown, with its line.
using Finding = std::pair<int64_t, std::string>;

void Walk(const toml::table& table, const std::string& prefix, const std::string& file,
          const std::vector<std::string>& known, std::vector<Finding>& out) {
  for (const auto& [key, node] : table) {
    const std::string path = prefix.empty() ? std::string(key.str()) : prefix + "." + std::string(key.str());
    const toml::table* inner = node.as_table();
    if (inner && KnownTable(path, known)) {
      Walk(*inner, path, file, known, out);
      continue;
    }
    if (!inner && std::find(known.begin(), known.end(), path) != known.end()) continue;
    // A table the game does not know holds nothing it reads: named once.
    const int64_t line = node.source().begin.line;
    std::string text = file + ":" + std::to_string(line) + ": " + path +
                       (inner ? ": unknown table" : ": unknown setting");
    if (const std::string near = inner ? NearestTable(path, known) : Nearest(path, known); !near.empty())
      text += inner ? ", did you mean [" + near + "]?" : ", did you mean " + near + "?";
    out.emplace_back(line, text);
  }
}

}  // namespace

std::vector<std::string> UnknownSettings(const toml::table& table, const std::string& file,
                                         const std::vector<std::string>& known) {
  std::vector<Finding> found;
  Walk(table, "", file, known, found);
  // In the order of the file, not of the parsed table.
  std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (Finding& f : found) out.push_back(std::move(f.second));
  return out;
}

std::vector<std::string> KeysBoundTwice(const Settings& s) {
  using Binding = std::pair<std::string, std::string>;  // path, key name
  constexpr const char* kPilotCommands[] = {"turn_right", "turn_left", "forward", "backward", "fire"};
  std::vector<Binding> pilots, menu;
  for (size_t pilot = 0; pilot < 2; ++pilot) {
    const PilotKeyNames& k = s.keys[pilot];
    const std::string names[] = {k.turn_right, k.turn_left, k.forward, k.backward, k.fire};
    for (size_t c = 0; c < 5; ++c)
      pilots.emplace_back("keys.pilot" + std::to_string(pilot + 1) + "." + kPilotCommands[c], names[c]);
  }
  const std::pair<const char*, const std::vector<std::string>*> menu_lists[] = {
      {"next", &s.menu_keys.next}, {"previous", &s.menu_keys.previous},
      {"choose", &s.menu_keys.choose}, {"toggle", &s.menu_keys.toggle}};
  for (const auto& [command, names] : menu_lists)
    for (const std::string& name : *names) menu.emplace_back(std::string("keys.menu.") + command, name);
  pilots.emplace_back("keys.mute", s.mute_key);
  menu.emplace_back("keys.mute", s.mute_key);

  // One pass over each group: a binding meets the earlier ones of the same
  // place on the keyboard (however the names are spelled) through the first
  // binding of each command there. A list that repeats one key thousands of
  // times costs no more than its length. Each finding keeps the place of its
  // first pair, and they are told in that order.
  std::vector<std::string> out;
  for (const std::vector<Binding>* group : {&pilots, &menu}) {
    struct Finding {
      size_t first, second;
      std::string text;
    };
    std::vector<Finding> found;
    std::map<std::string, size_t> found_at;  // text -> index in found
    std::map<SDL_Scancode, std::vector<size_t>> first_of_command;  // per place: the first binding of each command
    for (size_t j = 0; j < group->size(); ++j) {
      const auto& [b, b_name] = (*group)[j];
      const SDL_Scancode place = SDL_GetScancodeFromName(b_name.c_str());
      if (place == SDL_SCANCODE_UNKNOWN) continue;
      std::vector<size_t>& firsts = first_of_command[place];
      bool command_seen = false;
      for (const size_t i : firsts) {
        const std::string& a = (*group)[i].first;
        if (a == b) {
          command_seen = true;
          continue;
        }
        std::string text = a + " and " + b + " are both \"" + b_name + "\"";
        if (found_at.emplace(text, found.size()).second) found.push_back({i, j, std::move(text)});
      }
      if (!command_seen) firsts.push_back(j);
    }
    std::sort(found.begin(), found.end(),
              [](const Finding& x, const Finding& y) { return std::tie(x.first, x.second) < std::tie(y.first, y.second); });
    // The mute key is in both groups: named once.
    for (Finding& f : found)
      if (std::find(out.begin(), out.end(), f.text) == out.end()) out.push_back(std::move(f.text));
  }
  return out;
}

}  // namespace zv
