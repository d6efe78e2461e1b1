#include "programs/program.h"

#include <cmath>
#include <cstdio>

#include "core/embedded_assets.h"

namespace zv {

Program::Program(const ProgramOptions& options) {
  sound_ = std::make_unique<AlSound>(32);
  Services services;
  services.clock = &clock_;
  services.keyboard = &keyboard_;
  services.sound = sound_.get();
  services.meshes = &meshes_;
  services.messages = &messages_;
  const AssetLookup assets = EmbeddedAssetLookup();
  game_ = std::make_unique<Game>(services, options.build, assets, options.about_url);
  Arena& arena = *game_->arena;

  WindowOptions window;
  window.title = game_->caption;
  window.icon = assets(arena.window.icon);
  window.width = options.width;
  window.height = options.height;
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

void Program::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    game_->Close();
  } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    window_->Size(game_->client_width, game_->client_height);
  }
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
  while (Turn(true)) {
  }
}

int RunProgram(Build build, const std::string& about_url) {
  try {
    ProgramOptions options;
    options.build = build;
    options.about_url = about_url;
    Program program(options);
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
