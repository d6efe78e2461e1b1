#include "programs/program.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/embedded_assets.h"
#include "render/mute_sign.h"
#include "replay/replay.h"
#include "sim/state_dump.h"

namespace zv {
namespace {

// Pilot 1's marker light blue, pilot 2's amber.
constexpr std::array<Colour, 2> kPilotMarkerColours{{{0.3f, 0.85f, 1, 1}, {1, 0.75f, 0.15f, 1}}};

}  // namespace

Program::Program(const ProgramOptions& options)
    : keyboard_(options.keys),
      meshes_(model_files_, options.data_root),
      max_fps_(options.max_fps),
      pilot_markers_(options.pilot_markers),
      smooth_motion_(options.smooth_motion),
      volume_(options.volume),
      muted_(options.mute),
      mute_key_(options.mute_key),
      network_game_(options.network),
      settings_(options.settings),
      live_(options.keyboard == nullptr) {
  sound_ = std::make_unique<AlSound>(32);
  sound_->SetMasterGain(muted_ ? 0 : volume_);
  Services services;
  services.clock = live_ ? &game_clock_ : options.clock;
  services.keyboard = live_ ? &game_keys_ : options.keyboard;
  services.sound = sound_.get();
  if (options.network) {
    rollback_sound_ = std::make_unique<net::RollbackSound>(*sound_);
    services.sound = rollback_sound_.get();
  }
  services.meshes = &meshes_;
  services.messages = &messages_;
  if (options.keep_events) {
    kept_sounds_.pass_on = services.sound;
    kept_messages_.pass_on = services.messages;
    services.sound = &kept_sounds_;
    services.messages = &kept_messages_;
  }
  tick_source_ = &keyboard_;
  if (live_ && options.recording)
    recorder_ = std::make_unique<sim::Recorder>(tick_keys_, game_clock_, *options.recording);
  const AssetLookup assets = EmbeddedAssetLookup();
  game_ = std::make_unique<Game>(services, options.build, assets, options.about_url);
  // Pictures that are files live in the data folder too.
  game_->UseDataFolder(options.data_root);
  const Arena& arena = *game_->arena;

  WindowOptions window;
  window.title = title_ = game_->caption;
  window.icon = assets(arena.window.icon);
  window.fullscreen = options.fullscreen;
  window.width = options.width;
  window.height = options.height;
  window.vsync = options.vsync;
  window.gl_debug = options.gl_debug;
  window_ = std::make_unique<SdlWindow>(window);
  window_->Size(view_width_, view_height_);
  if (live_) game_->SetWindowSize(view_width_, view_height_);
  renderer_ = std::make_unique<Renderer>(arena, assets);
  renderer_->DrawBetweenTicks(&motion_);
  frame_budget_ = FrameBudget(options.vsync, options.max_fps);
  SetRenderScale(options.render_scale);
  viewer_camera_ = &arena.Get<CameraNode>(arena.viewer.camera);
  messages_.ShowBoxesIn(*window_, *renderer_, [this] {
    // The game's picture as it stands, filling the window even when it
    // changed size under the box.
    window_->Size(view_width_, view_height_);
    if (network_.draw)
      network_.draw();
    else
      Draw();
  });

  sound_->Load(*arena.sounds);
  sound_->SetListener(game_->listener);
  game_->Hooks().sound_update = [this] { sound_->Update(); };

  for (const std::string& problem : options.startup_problems) messages_.ShowStandardError(problem);
  try {
    game_->Start();
  } catch (const std::exception& e) {
    services.messages->ShowStandardError(e.what());
  }
  if (live_) ticker_ = std::make_unique<TickDriver>(*game_, game_clock_);
  // A replay's options come from its recording.
  const MatchOptions seed_rules = game_->match_options;
  if (live_) game_->SetMatchOptions(options.match);
  if (recorder_) {
    recorder_->BeginTicks(options.build, sim::ProgramOf(options.build), options.recording_made,
                          game_->client_width, game_->client_height);
    recorder_->MatchOptionsSet(seed_rules, options.match);
  }
  if (live_ && settings_) {
    // A network game plays the host's match options throughout.
    screens_ = std::make_unique<ProgramScreens>([this](const Settings& s) { ApplySettings(s); }, options.network);
    if (options.show_controls) screens_->ShowControls(settings_->settings);
  }
  frame_rate_ = std::make_unique<FrameRateReadout>(arena.caption_format, clock_.Now());
  StartTickClock();
}

void Program::StartTickClock() {
  messages_.TakeTimeShown();  // boxes before the start hold up no game time
  slots_.Start(clock_.Now());
  event_clock_offset_ = clock_.Now() - static_cast<double>(SDL_GetTicks64()) / 1000;
}

Program::~Program() = default;

void Program::HandleWindowEvent(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    window_->Size(view_width_, view_height_);
    if (!live_ || (view_width_ == game_->client_width && view_height_ == game_->client_height)) return;
    game_->SetWindowSize(view_width_, view_height_);
    if (recorder_) recorder_->WindowSized(view_width_, view_height_);
  } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    const SDL_Keysym& key = e.key.keysym;
    if (SdlKeyboard::IsFullscreenKey(key)) ToggleFullscreen();
    if (keyboard_.IsMuteKey(key)) ToggleMute();
  }
}

void Program::HandleEvent(const SDL_Event& e) {
  if (screens_ && screens_->HandleEvent(e, SettingsInForce())) return;
  keyboard_.HandleEvent(e);
  if (e.type == SDL_QUIT) {
    RequestClose();
  } else {
    HandleWindowEvent(e);
  }
}

void Program::ToggleFullscreen() {
  window_->SetFullscreen(!window_->Fullscreen());
  if (!settings_) return;
  settings_->settings.window_mode = window_->Fullscreen() ? WindowMode::Fullscreen : WindowMode::Windowed;
  SaveToggle("the window mode");
}

void Program::ToggleMute() {
  muted_ = !muted_;
  sound_->SetMasterGain(muted_ ? 0 : volume_);
  if (!settings_) return;
  settings_->settings.mute = muted_;
  SaveToggle("the mute setting");
}

void Program::SaveToggle(const char* what) {
  if (const std::string error = SaveSettings(*settings_); !error.empty())
    std::fprintf(stderr, "zorvane: %s is not saved: %s\n", what, error.c_str());
}

Settings Program::SettingsInForce() const {
  Settings s = settings_->settings;
  s.window_mode = window_->Fullscreen() ? WindowMode::Fullscreen : WindowMode::Windowed;
  return s;
}

void Program::ApplySettings(const Settings& changed) {
  Settings& s = settings_->settings;
  volume_ = static_cast<float>(changed.volume) / 100.0f;
  muted_ = changed.mute;
  sound_->SetMasterGain(muted_ ? 0 : volume_);
  // The screen shows the window as it is, which this run's --windowed or
  // --fullscreen may have made other than the file says: the file's mode
  // changes only when the player switches it there.
  const WindowMode saved_mode = s.window_mode;
  const bool switched = (changed.window_mode == WindowMode::Fullscreen) != window_->Fullscreen();
  if (switched) window_->SetFullscreen(changed.window_mode == WindowMode::Fullscreen);
  max_fps_ = changed.max_fps;
  if (changed.vsync != s.vsync) SDL_GL_SetSwapInterval(changed.vsync ? 1 : 0);
  // The automatic scene scale judges frames against the new pace.
  frame_budget_ = FrameBudget(changed.vsync, changed.max_fps);
  pilot_markers_ = changed.show_pilot_markers;
  keyboard_.SetBindings(KeyBindings(changed));
  const MatchOptions match{changed.match_length, changed.kill_limit, changed.pilots_keep_ships,
                           changed.clock_starts_with_match};
  if (!network_game_ && match != game_->match_options) {
    if (recorder_) recorder_->MatchOptionsSet(game_->match_options, match);
    game_->SetMatchOptions(match);
  }
  s = changed;
  if (!switched) s.window_mode = saved_mode;
  SaveToggle("the options");
}

void Program::Draw() {
  // The pilots' markers: drawing only, the game knows nothing of them.
  std::array<ArenaLabel, 2> markers;
  size_t shown = 0;
  for (int pilot = 1; pilot <= 2 && pilot_markers_; ++pilot) {
    const Ship& ship = game_->battle.ship(pilot);
    const FreeFormNode* model = game_->battle.ModelOf(pilot);
    if (!model || !ship.visible || ship.wrecked) continue;
    markers[shown++] = {motion_.DrawnPosition(*model), pilot == 1 ? "1" : "2", kPilotMarkerColours[pilot - 1]};
  }
  renderer_->Draw(*viewer_camera_, view_width_, view_height_, std::span(markers.data(), shown));
  overlay_.Clear();
  const float bottom = add_overlay ? add_overlay(overlay_, view_width_, view_height_) : 0;
  if (muted_)
    AddMuteSign(overlay_, renderer_->Font(), mute_key_, view_width_, view_height_ - static_cast<int>(bottom));
  if (screens_) screens_->Add(overlay_, renderer_->Font(), view_width_, view_height_, game_->menu->visible);
  if (!overlay_.Empty()) renderer_->DrawOverlay(overlay_, view_width_, view_height_);
}

double Program::FrameBudget(bool vsync, int max_fps) const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_->Handle());
  if (vsync && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return 1.0 / mode.refresh_rate;
  return 1.0 / (max_fps > 0 ? max_fps : 60);
}

void Program::SetRenderScale(double render_scale) {
  if (render_scale != Settings::kAutoRenderScale) {
    work_timer_.reset();
    renderer_->SetSceneScale(static_cast<float>(render_scale));
    return;
  }
  if (!work_timer_) work_timer_ = std::make_unique<FrameWorkTimer>();
  scale_governor_ = SceneScaleGovernor();
  renderer_->SetSceneScale(scale_governor_.Scale());
}

std::string Program::Title() const {
  std::string title = title_;
  if (const float scale = renderer_->SceneScale(); scale < 1)
    title += " - scene at " + std::to_string(static_cast<int>(std::lround(scale * 100))) + " %";
  return title_note_.empty() ? title : title + " - " + title_note_;
}

void Program::Present() {
  if (work_timer_) work_timer_->End();
  window_->Swap();
  ++frames_drawn_;
  const float scale = renderer_->SceneScale();
  if (work_timer_)
    while (const std::optional<double> work = work_timer_->Take())
      renderer_->SetSceneScale(scale_governor_.Judge(*work, frame_budget_, clock_.Now()));
  if (frame_rate_->Count(clock_.Now(), title_) || title_stale_ || scale != renderer_->SceneScale())
    window_->SetTitle(Title());
  title_stale_ = false;
}

void Program::SetTitleNote(const std::string& note) {
  title_stale_ = title_stale_ || note != title_note_;
  title_note_ = note;
}

void Program::HandleEvents() {
  QueueEvents();
  HandleEventsBefore(INFINITY);
}

void Program::QueueEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // SDL stamps events in milliseconds of its own tick count.
    events_.push_back({e, static_cast<double>(e.common.timestamp) / 1000 + event_clock_offset_});
  }
  if (quit_signals_.Requested() && !game_->Closed()) RequestClose();
}

void Program::RequestClose() {
  if (network_.close) return network_.close();
  if (recorder_) recorder_->CloseRequested();
  game_->Close();
}

void Program::Record(const KeySet& keys) {
  if (recorder_) recorder_->Tick(keys);
}

void Program::RecordClose() {
  if (recorder_) recorder_->CloseRequested();
}

void Program::HandleEventsBefore(double time) {
  size_t handled = 0;
  while (handled < events_.size() && events_[handled].time < time) HandleEvent(events_[handled++].event);
  events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(handled));
}

KeySet Program::SampleKeys() {
  KeySet held{};
  // A key held now, or pressed and let go again since the tick before:
  // a tap shorter than a tick still reaches the game, in its tick.
  for (size_t k = 0; k < held.size(); ++k) held[k] = tick_source_->IsDownForPoll(static_cast<Key>(k));
  tick_source_->PollDone();
  return held;
}

bool Program::RunTick() {
  if (network_.run) return network_.run(SampleKeys());
  const KeySet held = SampleKeys();
  tick_keys_.HoldForTicks(held);
  if (recorder_) recorder_->Tick(held);
  ticker_->RunTick();
  // A press the game acted on reads as up from now on until it is pressed
  // again: the frame after the poll that hid the menu does not see Escape
  // still held and open it again. A menu key held on repeats. (A network
  // game, whose keys act some ticks after they are sampled, does not latch.)
  keyboard_.TickDone(game_keys_.TakeRead());
  return true;
}

bool Program::Turn(bool wait) {
  if (wait && !game_->FramesRunning()) {
    // Nothing moves until an event comes or the next tick slot begins.
    const double until = slots_.End(slots_.Passed() + 1) - clock_.Now();
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp(std::ceil(until * 1000), 0.0, 1000.0)));
    BeginFrameWork();
  }
  QueueEvents();
  const double now = clock_.Now();
  if (screens_ && screens_->Open() && !network_.run) {
    // The game stands still behind the screen: no tick falls due while it
    // is up.
    HandleEventsBefore(INFINITY);
    slots_.StandStill(now);
    if (game_->Closed()) return false;
  }
  const int64_t due = slots_.Due(now, kMostTicksPerTurn);
  // A network game's closed game still confirms its last ticks.
  const bool stop_when_closed = !network_.run;
  while (slots_.Passed() < due) {
    slots_.Pass();
    HandleEventsBefore(slots_.End(slots_.Passed()));
    // After the close request nothing more runs, as in the runner.
    if (game_->Closed() && stop_when_closed) return false;
    // Where everything stands before the slot's tick: the pictures until
    // the next slot move from there to where the tick puts it.
    if (smooth_motion_) motion_.Capture(*game_->arena->scene);
    // A pause after Escape moved the game's clock past the ticks it covers:
    // their slots pass without a tick.
    if (ticker_->NextTickEnd() <= static_cast<double>(slots_.Passed()) * TickSlots::kSlot + IntervalTimer::kSameInstant &&
        !RunTick()) {
      // The network game waits for the other side.
      slots_.Postpone();
      break;
    }
    if (game_->Closed() && stop_when_closed) return false;
  }
  // While a box was up inside the window, the game stood still: its time
  // goes on from where it stopped, as if the box had taken no time.
  slots_.Delay(messages_.TakeTimeShown());
  if (network_.lead) slots_.Delay(pace_.OriginShift(network_.lead(), now, TickSlots::kSlot));
  // The share of the newest slot that has passed: with smooth motion the
  // picture runs that far from before the slot's tick to after it.
  motion_.SetShare(smooth_motion_ ? slots_.Share(clock_.Now()) : 1);
  if (network_.draw) network_.draw();
  else Draw();
  Present();
  return true;
}

void Program::Run() {
  Loop([this] { return Turn(true); });
}

void Program::Loop(const std::function<bool()>& turn) {
  window_->Show();
  // The game's time starts with the loop; what start-up took is not owed.
  if (slots_.Passed() == 0) StartTickClock();
  double next_turn = clock_.Now();
  // A network game's turn ends the loop itself: a quit asks the other side
  // to close too.
  BeginFrameWork();
  while (turn() && (network_.run || !quit_signals_.Requested())) {
    if (max_fps_ > 0) {
      // Hold the loop to the frame cap: sleep out what is left of this
      // turn's share of a second, and never bank more than one turn of
      // lateness.
      next_turn = std::max(next_turn + 1.0 / max_fps_, clock_.Now() - 1.0 / max_fps_);
      const double early = next_turn - clock_.Now();
      if (early > 0) clock_.Sleep(early);
    }
    BeginFrameWork();
  }
}

std::string Program::End() {
  sim::VirtualClock at_end;
  at_end.wall = game_->services.clock->Now();
  if (recorder_) recorder_->End(at_end.wall);
  return sim::DumpState({*game_, at_end, kept_sounds_, kept_messages_, game_->Closed(), false}, false);
}

}  // namespace zv
