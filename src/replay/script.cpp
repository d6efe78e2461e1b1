/*
 * Reads the runner's script language a line at a time, and writes some of it back.
 * ScriptReader::Next skips blank and comment lines and gives the others to ParseLine, which takes
 * words off the line through a LineParser and fills one Command. A bad line throws ScriptError
 * with its line number, so a Command that comes back has passed the checks made here. Keys and
 * KeyName share one table, so a key written into a recording reads back as the same key.
 */
#include "replay/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>

#include "core/echo.h"
#include "core/text_lines.h"

namespace zv::sim {
namespace {

// The order is free, since both lookups search the table. A new key needs an entry here, or the
// count check below stops the build.
constexpr std::pair<std::string_view, Key> kKeyNames[] = {
    {"W", Key::W},         {"A", Key::A},           {"S", Key::S},         {"D", Key::D},
    {"U", Key::U},         {"Up", Key::Up},         {"Down", Key::Down},   {"Left", Key::Left},
    {"Right", Key::Right}, {"Return", Key::Return}, {"KP_3", Key::KP_3},   {"Escape", Key::Escape},
    {"F1", Key::F1},       {"F2", Key::F2},         {"F5", Key::F5},
    // The menu's own keys, which a recording names where a pad or another
    // binding stood for them.
    {"MenuNext", Key::MenuNext}, {"MenuPrevious", Key::MenuPrevious}, {"MenuChoose", Key::MenuChoose},
};
// Every key has a name: recordings write each key the game can read.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

// Limits of one `run`, so that no command runs for hours.
constexpr double kLongestRun = 1e6;  // seconds of game time
// Also the largest N of a `ticks` line, where it is cast to int: 100000000 fits in 32 bits.
constexpr double kMostRunFrames = 1e8;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Takes one line apart from left to right. Each call uses up what it reads, so fields must be
// asked for in the order they are written. It holds only a view, so the line's text must outlive
// it.
class LineParser {
 public:
  // Words are taken from the line one at a time, so that a line costs no
  // memory beyond its own text however many words it holds.
  LineParser(int line, std::string_view text) : line_(line), rest_(text) {}

  // More than a test: it drops the blanks ahead, which Word relies on to start at a real
  // character. Blanks at the end of a line therefore count as its end.
  bool AtEnd() {
    while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
    return rest_.empty();
  }
  std::string_view Word(const char* what) {
    if (AtEnd()) throw ScriptError(line_, std::string("missing ") + what);
    size_t length = 0;
    while (length < rest_.size() && !IsBlank(rest_[length])) ++length;
    const std::string_view word = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return word;
  }
  double Number(const char* what) {
    const std::string_view w = Word(what);
    double v = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // A well-formed number that a double cannot hold, such as 1e999, gets a message of its own.
    // With 1e999x the end of the word is not reached, and the next check reports it.
    if (ec == std::errc::result_out_of_range && end == w.data() + w.size())
      throw ScriptError(line_, std::string("number out of range for ") + what + ": " + Echo(w));
    // All three tests are needed: `abc` gives an error code, `1.5x` parses but stops before the x,
    // and from_chars accepts `inf` and `nan`.
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v))
      throw ScriptError(line_, std::string("not a number for ") + what + ": " + Echo(w));
    return v;
  }
  int Whole(const char* what, int lo, int hi) {
    const double v = Number(what);
    // Compared as a double before the cast, because casting a value outside int's range is
    // undefined. `5.0` and `5e0` pass as 5, while 5.5 is refused.
    if (v != std::floor(v) || v < lo || v > hi)
      throw ScriptError(line_, std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                                   std::to_string(hi));
    return static_cast<int>(v);
  }
  // A time in seconds, within what the runner's clock holds.
  double Seconds(const char* what, double lo) {
    const double v = Number(what);
    // The message knows two lower limits, matching the 0 and -kMostSeconds that ParseLine passes;
    // another one would need its own text.
    if (v < lo || v > kMostSeconds)
      throw ScriptError(line_, std::string(what) + (lo == 0 ? " must be from 0" : " must be from -1000000000") +
                                   " to 1000000000 seconds");
    return v;
  }
  // Each key once at most: a line holds no more keys than there are.
  std::vector<Key> Keys() {
    std::vector<Key> keys;
    std::array<bool, static_cast<size_t>(Key::Count)> named{};
    while (!AtEnd()) {
      const std::string_view w = Word("key");
      const auto* found = std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                                       [&](const auto& entry) { return entry.first == w; });
      if (found == std::end(kKeyNames)) throw ScriptError(line_, "unknown key " + Echo(w));
      // Indexed by the key's enum value, not by its place in kKeyNames.
      bool& seen = named[static_cast<size_t>(found->second)];
      if (seen) throw ScriptError(line_, "key " + Echo(w) + " named twice");
      seen = true;
      keys.push_back(found->second);
    }
    return keys;
  }
  void End() {
    // Word cannot fail here, as AtEnd has just found something left on the line.
    if (!AtEnd()) throw ScriptError(line_, "unexpected " + Echo(Word("word")));
  }
  // Returns the error instead of throwing it, so that the `throw` stands in the caller and visibly
  // ends the branch there.
  ScriptError Fail(const std::string& what) const { return ScriptError(line_, what); }

 private:
  int line_;
  std::string_view rest_;  // the line after the words taken
};

// Branches that finish with Keys need no End, since Keys reads to the end of the line and refuses
// whatever is not a key name. The others must call End, or extra words would pass unnoticed.
Command ParseLine(int line, std::string_view text) {
  LineParser p(line, text);
  Command c;
  c.line = line;
  const std::string_view op = p.Word("command");
  if (op == "frame") {
    c.op = Op::Frame;
    const double dt = p.Seconds("DT", 0);
    c.numbers = {dt};
    c.keys = p.Keys();
  } else if (op == "timer") {
    c.op = Op::Timer;
    c.word = p.Word("timer name");
    if (c.word != "Timer1" && c.word != "Timer2" && c.word != "Timer3" && c.word != "Timer4")
      throw p.Fail("unknown timer " + Echo(c.word));
    c.keys = p.Keys();
  } else if (op == "run") {
    c.op = Op::Run;
    const double seconds = p.Number("SECONDS");
    const double fps = p.Number("FPS");
    if (seconds < 0) throw p.Fail("SECONDS must not be negative");
    if (seconds > kLongestRun) throw p.Fail("SECONDS must be at most 1000000");
    if (!(fps > 0) || fps > 100000) throw p.Fail("FPS must be above 0 and at most 100000");
    // The two limits alone would still allow 1000000 times 100000 frames, so the product is
    // bounded too: 1000000 seconds pass at 100 FPS but not at 101.
    if (seconds * fps > kMostRunFrames) throw p.Fail("SECONDS times FPS must be at most 100000000 frames");
    c.numbers = {seconds, fps};
    c.keys = p.Keys();
  } else if (op == "ticks") {
    c.op = Op::Ticks;
    // N starts at 1 because Replay::PlayUntil plays a tick before it counts down, so a 0 would
    // still play one.
    c.numbers = {static_cast<double>(p.Whole("N", 1, static_cast<int>(kMostRunFrames)))};
    c.keys = p.Keys();
  } else if (op == "layout") {
    c.op = Op::Layout;
    c.word = p.Word("layout");
    if (c.word != "us" && c.word != "ru") throw p.Fail("layout is us or ru");
    p.End();
  } else if (op == "create") {
    if (p.Word("ship") != "ship") throw p.Fail("expected create ship");
    c.op = Op::CreateShip;
    // numbers holds the slot, X, Y, Z and TYPE in that order: `create ship 3 10 0 -5 2` gives 3,
    // 10, 0, -5, 2.
    c.numbers.push_back(p.Whole("slot", 1, 32));
    for (const char* what : {"X", "Y", "Z"}) c.numbers.push_back(p.Number(what));
    c.numbers.push_back(p.Whole("TYPE", -1000000, 1000000));
    p.End();
  } else if (op == "set") {
    const std::string_view what = p.Word("what to set");
    if (what == "ship") {
      c.op = Op::SetShip;
      c.numbers.push_back(p.Whole("slot", 1, 32));
      c.word = p.Word("field");
      int count = 1;
      if (c.word == "pos" || c.word == "V") count = 3;
      else if (c.word != "life" && c.word != "Shield_Energy" && c.word != "Ammo_Energy" && c.word != "Fuel" &&
               c.word != "AI_Active" && c.word != "roll")
        throw p.Fail("unknown ship field " + Echo(c.word));
      for (int i = 0; i < count; ++i) c.numbers.push_back(p.Number("value"));
      // Index 0 is the slot and the values start at 1: `set ship 2 pos 7 8 9` gives 2, 7, 8, 9,
      // and `set ship 2 AI_Active 1` gives 2, 1.
      if (c.word == "AI_Active" && c.numbers[1] != 0 && c.numbers[1] != 1) throw p.Fail("AI_Active is 0 or 1");
    } else if (what == "kills") {
      c.op = Op::SetKills;
      c.numbers = {static_cast<double>(p.Whole("K1", -1000000000, 1000000000)),
                   static_cast<double>(p.Whole("K2", -1000000000, 1000000000))};
    } else if (what == "clock") {
      c.op = Op::SetClock;
      c.numbers = {p.Seconds("T", -kMostSeconds)};
    } else if (what == "wall") {
      c.op = Op::SetWall;
      c.numbers = {p.Seconds("T", -kMostSeconds)};
    } else if (what == "match") {
      c.op = Op::SetMatch;
      c.word = p.Word("match option");
      if (c.word == "length") {
        const int length = p.Whole("SECONDS", 1, 100000);
        // The list decides what is accepted, but the message spells the lengths out, so a change
        // to kLengths has to be made in both.
        if (std::find(MatchOptions::kLengths.begin(), MatchOptions::kLengths.end(), length) ==
            MatchOptions::kLengths.end())
          throw p.Fail("a match's length is 60, 100, 180 or 300 seconds");
        c.numbers = {static_cast<double>(length)};
      } else if (c.word == "kill_limit") {
        c.numbers = {static_cast<double>(p.Whole("KILLS", 0, MatchOptions::kMostKills))};
      } else if (c.word == "pilots_keep_ships" || c.word == "clock_starts_with_match") {
        c.numbers = {static_cast<double>(p.Whole("the value", 0, 1))};
      } else {
        throw p.Fail("unknown match option " + Echo(c.word));
      }
    } else if (what == "window") {
      c.op = Op::SetWindow;
      c.numbers = {static_cast<double>(p.Whole("WIDTH", 1, 65535)),
                   static_cast<double>(p.Whole("HEIGHT", 1, 65535))};
    } else {
      throw p.Fail("unknown set " + Echo(what));
    }
    // Serves every form of `set`; the branches above either fill the command or throw.
    p.End();
  } else if (op == "menu") {
    const std::string_view what = p.Word("menu action");
    if (what == "show") c.op = Op::MenuShow;
    else if (what == "hide") c.op = Op::MenuHide;
    else if (what == "select") {
      c.op = Op::MenuSelect;
      c.numbers = {static_cast<double>(p.Whole("entry", 0, 5))};
    } else
      throw p.Fail("unknown menu action " + Echo(what));
    p.End();
  } else if (op == "recording") {
    c.op = Op::Recording;
    c.word = p.Word("build");
    if (c.word != "full" && c.word != "duel") throw p.Fail("the recorded build is full or duel");
    p.End();
  } else if (op == "tap") {
    c.op = Op::Tap;
    c.keys = p.Keys();
    // Keys accepts an empty list, which for `frame` or `ticks` means that no key is held, so a tap
    // has to check for itself.
    if (c.keys.empty()) throw p.Fail("tap needs a key");
  } else if (op == "close") {
    c.op = Op::Close;
    p.End();
  } else if (op == "dump") {
    c.op = Op::Dump;
    // Asked first because Word throws when nothing is left, and a bare `dump` is valid.
    if (!p.AtEnd()) {
      if (p.Word("dump what") != "asteroids") throw p.Fail("dump takes nothing or asteroids");
      c.op = Op::DumpAsteroids;
    }
    p.End();
  } else {
    throw p.Fail("unknown command " + Echo(op));
  }
  return c;
}

}  // namespace

std::optional<Command> ScriptReader::Next() {
  int line = 0;
  std::string_view raw;
  while (lines_.Next(line, raw)) {
    // Tested before comments are skipped, so a comment that is cut off stops a recording as well.
    // Scripts without a `recording` command are not held to this.
    if (recording_ && lines_.CutShort())
      throw ScriptError(line, "the line is cut short: the recording is truncated");
    const size_t first = raw.find_first_not_of(" \t");
    // The npos test must come first, since a blank line has no character at first to look at.
    if (first == std::string_view::npos || raw[first] == '#') continue;
    Command c = ParseLine(line, raw);
    // first_ is cleared only once a command has been read, so comments may stand above
    // `recording`, as the two that Recorder::WriteHeader puts there do.
    if (c.op == Op::Recording && !first_)
      throw ScriptError(line, "recording must be the script's first command");
    recording_ = recording_ || c.op == Op::Recording;
    first_ = false;
    return c;
  }
  return std::nullopt;
}

// All or nothing: a bad line anywhere throws and the commands before it are lost, whereas a caller
// using ScriptReader directly gets those first.
std::vector<Command> ParseScript(std::string_view text) {
  std::vector<Command> out;
  ScriptReader reader(text);
  while (auto c = reader.Next()) out.push_back(std::move(*c));
  return out;
}

// Going from length 60 to 180 with the rest unchanged gives the single line `set match length
// 180`. Equal options give an empty string, which Recorder::MatchOptionsSet does not append.
std::string MatchOptionLines(const MatchOptions& before, const MatchOptions& after) {
  std::string out;
  // The two yes-or-no options arrive here as 0 or 1, the range ParseLine accepts for them.
  const auto line = [&out](const char* name, int32_t from, int32_t to) {
    if (from != to) out += "set match " + std::string(name) + " " + std::to_string(to) + "\n";
  };
  line("length", before.length, after.length);
  line("kill_limit", before.kill_limit, after.kill_limit);
  line("pilots_keep_ships", before.pilots_keep_ships, after.pilots_keep_ships);
  line("clock_starts_with_match", before.clock_starts_with_match, after.clock_starts_with_match);
  return out;
}

// Works on its own copy and returns it, leaving the caller's options as they were. The command
// must be a `set match` from ParseLine, which guarantees that numbers[0] exists and is in range.
MatchOptions WithMatchOption(MatchOptions options, const Command& c) {
  const auto value = static_cast<int32_t>(c.numbers[0]);
  if (c.word == "length") options.length = value;
  if (c.word == "kill_limit") options.kill_limit = value;
  if (c.word == "pilots_keep_ships") options.pilots_keep_ships = value != 0;
  if (c.word == "clock_starts_with_match") options.clock_starts_with_match = value != 0;
  return options;
}

std::string_view KeyName(Key key) {
  for (const auto& [name, k] : kKeyNames)
    if (k == key) return name;
  // Reached only by a value without an entry, such as Key::Count.
  return "";
}

}  // namespace zv::sim
