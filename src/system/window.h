// The main window: borderless, filling the screen (or a given size), with
// an OpenGL 3.3 core context, the caption and the icon.
#pragma once

#include <SDL2/SDL.h>

#include <span>
#include <stdexcept>
#include <string>

#include "render/gl_debug.h"

namespace zv {

// No display to open a window on.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// SDL's video and events for as long as it lives; throws NoDisplayError
// when there is no display. SDL's stand-in drivers that show nothing
// ("offscreen", "dummy") count as no display unless SDL_VIDEODRIVER asks
// for them.
class SdlVideo {
 public:
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

struct WindowOptions {
  std::string title;
  std::span<const unsigned char> icon;  // an icon file; empty: none
  bool fullscreen = true;               // borderless over the whole screen
  int width = 1280, height = 720;       // the size when windowed
  bool vsync = true;                    // swaps wait for the display
  bool gl_debug = false;                // a debug context with GL debug output on
};

class SdlWindow {
 public:
  // Needs SdlVideo; throws std::runtime_error ("no OpenGL 3.3 core context:
  // why") when no GL 3.3 core context can be made, also when the GL driver
  // reports an X error on the way. The window starts hidden.
  explicit SdlWindow(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void Show();
  bool Fullscreen() const { return fullscreen_; }
  // Borderless over the whole screen, or a framed window of the windowed
  // size, centred; the player may resize it.
  void SetFullscreen(bool on);
  void SetTitle(const std::string& title);
  void Swap() { SDL_GL_SwapWindow(window_); }
  // The size of the drawable area in pixels.
  void Size(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
  SDL_Window* Handle() const { return window_; }
  // GL errors reported since the window opened (with debug output on).
  const GlDebugLog& GlErrors() const { return gl_debug_log_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool fullscreen_ = true;
  int windowed_width_ = 0, windowed_height_ = 0;
  std::string title_;
  GlDebugLog gl_debug_log_;
};

}  // namespace zv
