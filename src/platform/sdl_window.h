// The main window: borderless, filling the screen (or a given size), with
// an OpenGL 3.3 core context, the caption and the icon.
#pragma once

#include <SDL2/SDL.h>

#include <span>
#include <stdexcept>
#include <string>

#include "platform/gl_debug.h"

namespace zv {

// No display to open a window on.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// SDL's video and events for as long as it lives; throws NoDisplayError
// when there is no display.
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
  int width = 0, height = 0;            // 0: the size of the screen
  bool gl_debug = false;                // a debug context with GL debug output on
};

class SdlWindow {
 public:
  // Needs SdlVideo; throws std::runtime_error when no GL 3.3 core context
  // can be made. The window starts hidden.
  explicit SdlWindow(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void Show();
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
  int width_ = 0, height_ = 0;
  std::string title_;
  GlDebugLog gl_debug_log_;
};

}  // namespace zv
