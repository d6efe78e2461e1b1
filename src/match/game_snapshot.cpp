// A game's snapshot: a header naming the format, the build and the program
// version, then two sections, each with a place for its hash in the header
// (filled in only when the snapshot is sealed to leave the program). The
// wall section holds what is measured on the wall clock (the wall time of
// the saving, the frame driver's mapping of the wall clock and the interval
// timers' phases); the state section holds everything else. The state hash
// is the state section's: two games that play the same game have the same,
// even when their wall clocks differ (a network guest replays its host's
// frames on a clock of its own).
#include <cmath>
#include <cstring>
#include <string>

#include "core/node_snapshot.h"
#include "core/version.h"
#include "match/game.h"

namespace zv {
namespace {

// "ZVSN" in the byte order of the machine that wrote it: a snapshot of a
// machine of the other order is refused as not a snapshot.
constexpr uint32_t kMagic = 0x4e53565a;
// Raised whenever the layout of the sections changes.
constexpr uint32_t kFormat = 3;
// Further than any clock of the game goes, in seconds (or timer ticks).
constexpr double kFarthestTime = 1e12;

const char* BuildName(uint8_t build) {
  return build == static_cast<uint8_t>(Build::Full)   ? "full"
         : build == static_cast<uint8_t>(Build::Duel) ? "duel"
                                                      : "unknown";
}

struct Sections {
  std::span<const std::byte> wall, state;
  uint64_t wall_hash = 0, state_hash = 0;
  size_t hashes_at = 0;  // the wall section's hash, then the state section's
};

// Checks everything but the hashes and finds the sections.
Sections ReadHeader(std::span<const std::byte> snapshot, Build build) {
  SnapshotReader in(snapshot);
  if (snapshot.size() < 2 * sizeof(uint32_t) || in.Get<uint32_t>() != kMagic)
    throw SnapshotError("not a snapshot of this game");
  if (const auto format = in.Get<uint32_t>(); format != kFormat)
    throw SnapshotError("a snapshot of format " + std::to_string(format) + "; this program reads format " +
                        std::to_string(kFormat));
  if (const auto saved = in.Get<uint8_t>(); saved != static_cast<uint8_t>(build))
    throw SnapshotError(std::string("a snapshot of the ") + BuildName(saved) + " build; this game is the " +
                        BuildName(static_cast<uint8_t>(build)) + " build");
  if (const std::string_view version = in.GetString(); version != ProgramVersion())
    throw SnapshotError("a snapshot of version " + std::string(version) + "; this is version " +
                        std::string(ProgramVersion()));
  const auto wall_bytes = in.Get<uint64_t>();
  const auto state_bytes = in.Get<uint64_t>();
  Sections s;
  s.wall_hash = in.Get<uint64_t>();
  s.state_hash = in.Get<uint64_t>();
  if (wall_bytes > in.Left() || state_bytes != in.Left() - wall_bytes)
    throw SnapshotError("the snapshot is not as long as its header says: cut short or damaged");
  const size_t start = snapshot.size() - in.Left();
  s.hashes_at = start - 2 * sizeof(uint64_t);
  s.wall = snapshot.subspan(start, wall_bytes);
  s.state = snapshot.subspan(start + wall_bytes);
  return s;
}

}  // namespace

void Game::SaveState(std::vector<std::byte>& buffer) const {
  SnapshotWriter out(buffer);
  out.Put(kMagic);
  out.Put(kFormat);
  out.Put(static_cast<uint8_t>(build));
  out.PutString(ProgramVersion());
  const size_t sizes_at = out.Size();
  for (int i = 0; i < 4; ++i) out.Put(uint64_t{0});

  const size_t wall_at = out.Size();
  const FrameDriver::State driver = frames_->Save();
  out.Put(services.clock->Now());
  out.Put(driver.last_frame_wall);
  out.Put(driver.off_since);
  out.Put(driver.paused);
  for (const auto& timer : timers_) {
    const IntervalTimer::State t = timer->Save();
    out.Put(t.start);
    out.Put(t.ticks);
  }

  const size_t state_at = out.Size();
  out.Put(match_options.length);
  out.Put(match_options.kill_limit);
  out.Put(static_cast<uint8_t>(match_options.pilots_keep_ships));
  out.Put(static_cast<uint8_t>(match_options.clock_starts_with_match));
  out.Put(static_cast<uint8_t>(driver.enabled));
  out.Put(driver.new_time);
  out.Put(driver.frames);
  for (const auto& timer : timers_) out.Put(static_cast<uint8_t>(timer->Enabled()));
  out.Put(match_clock);
  out.Put(urls_opened);
  out.Put(static_cast<uint8_t>(closed_));
  out.Put(static_cast<uint8_t>(carry_out_was_held_));
  SaveMenu(out, *menu);
  for (const PilotGauges& g : hud.pilots) {
    for (const HudSprite* gauge : {g.life, g.shield, g.ammo, g.fuel}) SaveHudSprite(out, *gauge);
    SaveHudText(out, *g.kills);
  }
  SaveHudText(out, *hud.clock);
  SaveHudText(out, *hud.winner);
  SaveNode(out, *light_spinner);
  battle.Save(out);

  out.PutAt(sizes_at, static_cast<uint64_t>(state_at - wall_at));
  out.PutAt(sizes_at + 8, static_cast<uint64_t>(out.Size() - state_at));
  out.Finish();
}

uint64_t Game::StateHashOf(std::span<const std::byte> snapshot) const {
  return HashBytes(ReadHeader(snapshot, build).state);
}

void Game::Seal(std::vector<std::byte>& snapshot) const {
  const Sections sections = ReadHeader(snapshot, build);
  const uint64_t hashes[2] = {HashBytes(sections.wall), HashBytes(sections.state)};
  std::memcpy(snapshot.data() + sections.hashes_at, hashes, sizeof hashes);
}

void Game::CheckSeal(std::span<const std::byte> snapshot) const {
  const Sections sections = ReadHeader(snapshot, build);
  if (HashBytes(sections.wall) != sections.wall_hash || HashBytes(sections.state) != sections.state_hash)
    throw SnapshotError("the snapshot is damaged: its contents do not match its hashes");
}

void Game::RestoreState(std::span<const std::byte> snapshot) {
  const Sections sections = ReadHeader(snapshot, build);

  // The saved wall times, moved by as much as this game's clock differs.
  SnapshotReader wall(sections.wall);
  // Times that are not finite, or far beyond any clock's reach, would have
  // a timer never come due or fire for ever (a snapshot from the network).
  const auto time = [&wall] {
    const double t = wall.Get<double>();
    if (!std::isfinite(t) || std::abs(t) > kFarthestTime) throw SnapshotError("the snapshot's wall times are damaged");
    return t;
  };
  const double shift = services.clock->Now() - time();
  FrameDriver::State driver{};
  driver.last_frame_wall = time() + shift;
  driver.off_since = time() + shift;
  driver.paused = time();
  std::array<IntervalTimer::State, 4> timers{};
  for (IntervalTimer::State& t : timers) {
    t.start = time() + shift;
    t.ticks = time();
    if (t.ticks < 0) throw SnapshotError("the snapshot's wall times are damaged");
  }
  if (wall.Left() != 0) throw SnapshotError("the snapshot's wall section is damaged");

  SnapshotReader in(sections.state);
  MatchOptions options;
  options.length = in.Get<int32_t>();
  options.kill_limit = in.Get<int32_t>();
  options.pilots_keep_ships = in.GetBool();
  options.clock_starts_with_match = in.GetBool();
  if (!ValidMatchOptions(options)) throw SnapshotError("the snapshot's match options are damaged");

  if (services.sound) services.sound->StopAll();
  match_options = options;
  Timer(TimerId::MatchEnd).SetInterval(options.length);
  driver.enabled = in.GetBool();
  driver.new_time = in.Get<double>();
  driver.frames = in.Get<int64_t>();
  frames_->Restore(driver);
  for (size_t i = 0; i < timers_.size(); ++i) {
    timers[i].enabled = in.GetBool();
    timers_[i]->Restore(timers[i]);
  }
  match_clock = in.Get<float>();
  urls_opened = in.Get<int64_t>();
  closed_ = in.GetBool();
  carry_out_was_held_ = in.GetBool();
  RestoreMenu(in, *menu);
  for (PilotGauges& g : hud.pilots) {
    for (HudSprite* gauge : {g.life, g.shield, g.ammo, g.fuel}) RestoreHudSprite(in, *gauge);
    RestoreHudText(in, *g.kills);
  }
  RestoreHudText(in, *hud.clock);
  RestoreHudText(in, *hud.winner);
  RestoreNode(in, *light_spinner);
  battle.Restore(in);
  if (in.Left() != 0) throw SnapshotError("the snapshot's state section is damaged");
  battle.Present();
}

}  // namespace zv
