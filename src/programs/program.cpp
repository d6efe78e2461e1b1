#include "programs/program.h"

#include <cmath>
#include <cstdio>

#include "core/embedded_assets.h"
#include "programs/launch.h"

namespace zv {

Program::Program(const ProgramOptions& options)
    : keyboard_(options.keys),
      meshes_(model_files_, options.data_root),
      max_fps_(options.max_fps),
      volume_(options.volume),
      muted_(options.mute),
      settings_(options.settings) {
  sound_ = std::make_unique<AlSound>(32);
  sound_->SetMasterGain(muted_ ? 0 : volume_);
  Services services;
  services.clock = &clock_;
  services.keyboard = &keyboard_;
  services.sound = sound_.get();
  services.meshes = &meshes_;
  services.messages = &messages_;
  const AssetLookup assets = EmbeddedAssetLookup();
  game_ = std::make_unique<Game>(services, options.build, assets, options.about_url);
  Arena& arena = *game_->arena;
  // Pictures that are files live in the data folder too.
  for (auto& library : arena.libraries)
    if (!options.data_root.empty() && !library->texture_folder.empty())
      library->texture_folder = (options.data_root / library->texture_folder).string();

  WindowOptions window;
  window.title = game_->caption;
  window.icon = assets(arena.window.icon);
  window.fullscreen = options.fullscreen;
  window.width = options.width;
  window.height = options.height;
  window.vsync = options.vsync;
  window.gl_debug = options.gl_debug;
  window_ = std::make_unique<SdlWindow>(window);
  messages_.SetParent(window_->Handle());
  window_->Size(game_->client_width, game_->client_height);
  renderer_ = std::make_unique<Renderer>(arena, assets);
  viewer_camera_ = &arena.Get<CameraNode>(arena.viewer.camera);

  sound_->Load(*arena.sounds);
  sound_->SetListener(game_->listener);
  game_->Frames().update_sound = [this] { sound_->Update(); };

  try {
    game_->Start();
  } catch (const std::exception& e) {
    messages_.ShowStandardError(e.what());
  }
  credits_ = std::make_unique<CreditsWindow>();
  frame_rate_ = std::make_unique<FrameRateReadout>(arena.caption_format, clock_.Now());
}

Program::~Program() = default;

void Program::ShowStartupProblem(const std::string& text) { messages_.ShowStandardError(text); }

void Program::HandleEvent(const SDL_Event& e) {
  keyboard_.HandleEvent(e);
  if (e.type == SDL_QUIT) {
    game_->Close();
  } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    window_->Size(game_->client_width, game_->client_height);
  } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    const SDL_Keysym& key = e.key.keysym;
    if (key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT))) ToggleFullscreen();
    if (keyboard_.IsMuteKey(key)) ToggleMute();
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

void Program::Draw() { renderer_->Draw(*viewer_camera_, game_->client_width, game_->client_height); }

void Program::Present() {
  window_->Swap();
  ++frames_drawn_;
  frame_rate_->Count(clock_.Now(), game_->caption);
  window_->SetTitle(game_->caption);
}

bool Program::Turn(bool wait) {
  if (wait && !game_->Frames().Enabled()) {
    // Nothing runs until an event comes or the next timer is due.
    const double until = game_->NextTimerDue() - clock_.Now();
    const int ms = std::isfinite(until) ? std::max(0, static_cast<int>(std::ceil(until * 1000))) : 1000;
    SDL_WaitEventTimeout(nullptr, ms);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  if (quit_signals_.Requested()) game_->Close();
  game_->FireDueTimers(clock_.Now());
  if (game_->Closed()) return false;
  game_->Frames().FrameAt(clock_.Now());
  if (game_->Closed()) return false;
  Draw();
  Present();
  return true;
}

void Program::Run() {
  window_->Show();
  double next_turn = clock_.Now();
  while (Turn(true)) {
    if (max_fps_ <= 0) continue;
    // Hold the loop to the frame cap: sleep out what is left of this turn's
    // share of a second, and never bank more than one turn of lateness.
    next_turn = std::max(next_turn + 1.0 / max_fps_, clock_.Now() - 1.0 / max_fps_);
    const double early = next_turn - clock_.Now();
    if (early > 0) clock_.Sleep(early);
  }
}

int RunProgram(Build build, int argc, char** argv) {
  LaunchRequest request;
  if (const auto status = ParseProgramCommandLine(argc, argv, request)) return *status;
  SettingsFile settings = LoadSettings(request.config.empty() ? DefaultSettingsPath() : std::filesystem::path(request.config));
  for (const std::string& problem : settings.problems) std::fprintf(stderr, "zorvane: %s\n", problem.c_str());
  const DataSearch data = FindDataFolder(ProcessDataPlaces(request.data));
  try {
    ProgramOptions options = OptionsFor(build, request, settings, data);
    if (!data.found) std::fprintf(stderr, "zorvane: %s\n", data.Failure().c_str());
    Program program(options);
    if (!data.found) program.ShowStartupProblem(data.Failure());
    program.Run();
    return 0;
  } catch (const NoDisplayError& e) {
    std::fprintf(stderr, "zorvane: cannot start: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvane: %s\n", e.what());
    return 1;
  }
}

}  // namespace zv
