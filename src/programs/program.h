// One run of the game: the game with its arena, the real services
// (clock, keyboard, message boxes, sound, model loading), the GL window and
// renderer, and the event loop that drives timers and frames; the run may
// be recorded, or be a recording played back.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/game.h"
#include "match/tick_clock.h"
#include "programs/tick_slots.h"
#include "net/pace.h"
#include "net/rollback_sound.h"
#include "audio/openal_sound.h"
#include "assets/assimp_mesh_loader.h"
#include "assets/data_folder.h"
#include "programs/frame_rate.h"
#include "programs/program_screens.h"
#include "programs/watched_keys.h"
#include "render/frame_work_timer.h"
#include "render/renderer.h"
#include "render/scene_scale.h"
#include "system/quit_signals.h"
#include "system/keyboard.h"
#include "system/clock_and_messages.h"
#include "system/window.h"
#include "settings/settings.h"
#include "replay/background_writer.h"
#include "replay/recorder.h"
#include "replay/headless_services.h"

namespace zv {

struct ProgramOptions {
  Build build = Build::Full;
  std::string about_url;
  // The data folder found; empty: the working folder, names left as given.
  std::filesystem::path data_root;
  bool fullscreen = true;
  int width = 1280, height = 720;  // the window's size when windowed
  bool vsync = false;
  int max_fps = 0;     // 0: frames as fast as they come
  bool pilot_markers = true;  // "1" and "2" drawn at the pilots' ships
  bool smooth_motion = true;  // motion drawn between ticks (false: the newest tick)
  // The share of the window's size the scene is drawn at, 0.5 to 1;
  // Settings::kAutoRenderScale: chosen by the frames' work.
  double render_scale = 1;
  float volume = 1;    // master gain, 0 to 1
  bool mute = false;   // no sound until the mute key is pressed
  std::string mute_key = "M";  // its name, for the sign shown while muted
  bool show_controls = false;  // the controls screen first (the player's first start)
  KeyBindings keys;    // the keyboard's keys for the game's
  MatchOptions match;  // the rules of the match (a network guest gets the host's)
  long input_delay = 2;  // a network game's ticks between a key and its effect
  std::string password;  // a network game's (empty: none)
  // A network game with rollback: its sounds go through a RollbackSound.
  bool network = false;
  bool gl_debug = false;
  // Problems found before the window opened (no data folder, the settings):
  // said on standard error and each in a box once the window shows, before
  // anything the game itself reports at its start.
  std::vector<std::string> startup_problems;
  // Where the fullscreen and mute toggles are remembered; null: nowhere.
  SettingsFile* settings = nullptr;
  // Where this run is recorded as it goes (null: nowhere), and when it was
  // made, for the recording's header.
  sim::LineSink* recording = nullptr;
  std::string recording_made;
  // Keep every sound started and error box shown for the state at the end.
  bool keep_events = false;
  // A replay: the game reads these instead of the keyboard and the wall
  // clock (both are set, or neither), and the recording, not the window,
  // gives the game its window size.
  Keyboard* keyboard = nullptr;
  Clock* clock = nullptr;
};

class Program {
 public:
  // Start-up in order: the main window's arena, its window and renderer,
  // Game::Start (a failure goes to the standard error box and start-up goes
  // on). Throws NoDisplayError without a display.
  explicit Program(const ProgramOptions& options);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Shows the window and runs the event loop until the window closes, at
  // most max_fps turns a second.
  void Run();
  // Shows the window and repeats `turn` until it returns false or SIGTERM or
  // SIGINT asks the program to end, at most max_fps times a second.
  void Loop(const std::function<bool()>& turn);
  // One turn of the loop: the ticks of the fixed clock that the real clock
  // has made due since the last turn (at most kMostTicksPerTurn; beyond
  // that the game slows down), each after the events that happened before
  // its end, then a drawing. While frames are off and `wait` is set, first
  // sleeps until an event comes or the next tick is due. False once the
  // window has closed, by the game or by SIGTERM or SIGINT.
  bool Turn(bool wait);
  static constexpr int64_t kMostTicksPerTurn = 15;
  // The window's own events: its size, and the switch between fullscreen
  // and windowed (F11, Alt+Enter), and the mute key.
  void HandleWindowEvent(const SDL_Event& e);
  // Every pending event: a close, a new window size, the fullscreen toggle.
  void HandleEvents();
  // Draws the arena as it stands into the back buffer, and over it what
  // `add_overlay` adds and the mute sign.
  void Draw();
  // Adds a screen of the caller's over the picture of width x height;
  // returns the height it takes at the window's bottom, which the mute
  // sign stays above.
  std::function<float(Overlay& out, int width, int height)> add_overlay;
  // Shows what was drawn and counts the frame for the title's readout;
  // with the scene scale chosen by the frames' work, judges the frames
  // whose work is known.
  void Present();
  // The share of the window's size the scene is drawn at (0.5 to 1), or
  // Settings::kAutoRenderScale: chosen by the frames' work from now on,
  // starting at 1.
  void SetRenderScale(double render_scale);
  // A frame's work starts now (a turn's, after any wait for events).
  void BeginFrameWork() {
    if (work_timer_) work_timer_->Begin();
  }
  // Words shown in the title after the caption and frame rate.
  void SetTitleNote(const std::string& note);
  // The end of the run: closes the recording at the game's wall time, and
  // returns the game's state as the runner's dump prints it (with the
  // sounds and error boxes since the start when they were kept).
  std::string End();

  // A network game runs the ticks: `run` gets the keys sampled for each
  // due tick slot and returns false when the tick cannot run yet (the game
  // waits for the other side); `lead` says how many ticks this side runs
  // ahead of the other (it then slows down a little; far behind, it catches
  // up). The window's close goes to `close` instead of the game, and the
  // recorder writes only what Record is given (confirmed ticks).
  struct NetworkTicks {
    std::function<bool(const KeySet& local)> run;
    std::function<double()> lead;
    std::function<void()> close;
    std::function<void()> draw;  // instead of Draw, when set
  };
  void RunTicksThrough(NetworkTicks network) { network_ = std::move(network); }
  const NetworkTicks& NetworkHooks() const { return network_; }
  Build GetBuild() const { return game_->build; }
  // The fixed clock's parts, which a network game steps the game with.
  TickDriver& Ticker() { return *ticker_; }
  TickKeyboard& TickKeys() { return tick_keys_; }
  VirtualClock& GameClock() { return game_clock_; }
  // Records one tick (a network game's confirmed ticks), or the close.
  void Record(const KeySet& keys);
  void RecordClose();
  // Stops recording (a network guest that joined late has no start).
  void DropRecording() { recorder_.reset(); }

  // SIGTERM or SIGINT asked the program to end.
  bool QuitRequested() const { return quit_signals_.Requested(); }
  Game& GetGame() { return *game_; }
  SdlWindow& Window() { return *window_; }
  // The player's own keys, whatever the game reads.
  SdlKeyboard& LocalKeys() { return keyboard_; }
  Renderer& GetRenderer() { return *renderer_; }
  // Where the pictures draw the scene between ticks (kept before each tick
  // with smooth motion on).
  MotionBlend& Motion() { return motion_; }
  AlSound& Sound() { return *sound_; }
  // The sounds of a network game (null in other games).
  net::RollbackSound* RollbackSounds() { return rollback_sound_.get(); }
  long FramesDrawn() const { return frames_drawn_; }
  // Seconds message boxes have been up inside the window since the last call.
  double TakeTimeInBoxes() { return messages_.TakeTimeShown(); }
  // What is kept for the state at the end (with keep_events).
  sim::SoundRecorder& KeptSounds() { return kept_sounds_; }
  sim::MessageRecorder& KeptMessages() { return kept_messages_; }

 private:
  void HandleEvent(const SDL_Event& e);
  // Takes every pending event into the queue, each with its time on clock_.
  void QueueEvents();
  // Handles the queued events that happened before `time`, in order.
  void HandleEventsBefore(double time);
  // One tick of the fixed clock with the keys held now, recorded; false
  // when a network game cannot run it yet.
  bool RunTick();
  // The keys held now, or pressed and let go since the tick before.
  KeySet SampleKeys();
  // Ends the game, or asks the network game to.
  void RequestClose();
  void StartTickClock();
  void ToggleFullscreen();
  void ToggleMute();
  // Writes the settings after a toggle changed them; `what` names the change.
  void SaveToggle(const char* what);
  // The seconds a frame may take: the display's refresh with vsync, else
  // the frame cap, else 1/60.
  double FrameBudget(bool vsync, int max_fps) const;
  // The window's title: the caption with the frame rate, the scene scale
  // when below 1, the note.
  std::string Title() const;
  // Puts the settings as the options screen changed them in force, and
  // saves them.
  void ApplySettings(const Settings& changed);
  // The saved settings with the window's mode as it is in this run.
  Settings SettingsInForce() const;

  QuitSignals quit_signals_;  // first: before any thread starts
  SdlVideo video_;
  SdlClock clock_;
  SdlKeyboard keyboard_;
  SdlMessages messages_{quit_signals_};
  AssimpMeshLoader model_files_;
  DataFolderMeshLoader meshes_;
  int max_fps_ = 0;
  bool pilot_markers_ = true;
  bool smooth_motion_ = true;
  float volume_ = 1;
  bool muted_ = false;
  std::string mute_key_;
  Overlay overlay_;  // drawn over the picture, rebuilt each drawing
  bool network_game_ = false;
  // The controls and options screens (a live game with a settings file).
  std::unique_ptr<ProgramScreens> screens_;
  SettingsFile* settings_ = nullptr;
  bool live_ = true;  // not a replay
  std::unique_ptr<AlSound> sound_;
  std::unique_ptr<net::RollbackSound> rollback_sound_;
  sim::SoundRecorder kept_sounds_;
  sim::MessageRecorder kept_messages_;
  std::unique_ptr<sim::Recorder> recorder_;
  NetworkTicks network_;
  net::PaceKeeper pace_;  // a network game keeps within a few ticks of the other side
  // The fixed clock: the game's own wall clock and keys, which the ticks
  // move and set; the local keys, or what stands between them and the game.
  VirtualClock game_clock_;
  TickKeyboard tick_keys_;
  // What the game reads of tick_keys_: a command key it read has acted.
  WatchedKeys game_keys_{tick_keys_};
  Keyboard* tick_source_ = nullptr;
  std::unique_ptr<TickDriver> ticker_;
  TickSlots slots_;  // the ticks' slots on clock_
  double event_clock_offset_ = 0;  // clock_ minus SDL's event timestamps
  struct QueuedEvent {
    SDL_Event event;
    double time;
  };
  std::vector<QueuedEvent> events_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<Renderer> renderer_;
  const CameraNode* viewer_camera_ = nullptr;
  // Where the scene stood before the newest tick, for motion drawn between
  // ticks (kept only with smooth motion on).
  MotionBlend motion_;
  // With the scene scale chosen by the frames' work: their timer, the
  // governor and each frame's budget in seconds.
  std::unique_ptr<FrameWorkTimer> work_timer_;
  SceneScaleGovernor scale_governor_;
  double frame_budget_ = 1.0 / 60;
  std::unique_ptr<FrameRateReadout> frame_rate_;
  std::string title_;  // the caption with the frame rate
  std::string title_note_;
  bool title_stale_ = false;
  int view_width_ = 0, view_height_ = 0;  // the window's drawable size
  long frames_drawn_ = 0;
};

}  // namespace zv
