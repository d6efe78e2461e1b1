/*
 * Wires the clock, keyboard, sound and messages into the form, then opens the window and renderer
 * that show the form's arena. Each turn handles queued events, fires due timers, advances the
 * cadencer, then draws and presents, stopping early once the form has closed. RunProgram repeats
 * turns until then and picks the exit status.
 */
#include "platform/program.h"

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
  form_ = std::make_unique<TForm1>(services, options.build, assets, options.about_url);
  Arena& arena = *form_->arena;

  WindowOptions window;
  window.title = form_->Caption;
  window.icon = assets(arena.window.icon);
  window.width = options.width;
  window.height = options.height;
  window.gl_debug = options.gl_debug;
  window_ = std::make_unique<SdlWindow>(window);
  messages_.SetParent(window_->Handle());
  // Writes the drawable size into the form's client fields, so FormCreate and the first frame find
  // it set.
  window_->Size(form_->ClientWidth, form_->ClientHeight);
  // Needs the GL context that the window makes, so it must stay after it.
  renderer_ = std::make_unique<Renderer>(arena, assets);
  viewer_camera_ = &arena.Get<CameraNode>(arena.viewer.camera);

  sound_->Load(*form_->GLSoundLibrary1);
  sound_->SetListener(&arena.Get<CameraNode>(arena.sound_manager.listener));
  form_->GLCadencer1->on_sound_update = [this] { sound_->Update(); };

  // A failure in FormCreate is shown and start-up goes on; one thrown by the other steps leaves
  // the constructor and ends in RunProgram.
  try {
    form_->FormCreate();
  } catch (const std::exception& e) {
    messages_.ShowStandardError(e.what());
  }
  credits_ = std::make_unique<CreditsWindow>();
  frame_rate_ = std::make_unique<FrameRateReadout>(arena.caption_format, clock_.Now());
}

Program::~Program() = default;

void Program::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    form_->Close();
  } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    window_->Size(form_->ClientWidth, form_->ClientHeight);
  }
}

void Program::Draw() { renderer_->Draw(*viewer_camera_, form_->ClientWidth, form_->ClientHeight); }

void Program::Present() {
  window_->Swap();
  ++frames_drawn_;
  frame_rate_->Count(clock_.Now(), form_->Caption);
  window_->SetTitle(form_->Caption);
}

bool Program::Turn(bool wait) {
  if (wait && !form_->GLCadencer1->Enabled()) {
    // Nothing runs until an event comes or the next timer is due.
    const double until = form_->NextTimerDue() - clock_.Now();
    // Rounded up so that the wait does not time out before the timer is due: 0.0123 s gives 13 ms.
    // An overdue timer gives 0.
    const int ms = std::isfinite(until) ? std::max(0, static_cast<int>(std::ceil(until * 1000))) : 1000;
    // The null pointer leaves the event in the queue for the loop below.
    SDL_WaitEventTimeout(nullptr, ms);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  form_->FireDueTimers(clock_.Now());
  if (form_->Closed()) return false;
  form_->GLCadencer1->FrameAt(clock_.Now());
  if (form_->Closed()) return false;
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
    // This handler has to precede the std::exception one, which would also match.
    std::fprintf(stderr, "zorvane: cannot start: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvane: %s\n", e.what());
    return 1;
  }
}

}  // namespace zv
