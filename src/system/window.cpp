#include "system/window.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

#include "render/gl_debug.h"
#include "system/window_icon.h"

namespace zv {
namespace {

int ReportXError(Display*, XErrorEvent* e) {
  std::fprintf(stderr, "zorvane: X error %d (request %d.%d) while making the OpenGL context\n", e->error_code,
               e->request_code, e->minor_code);
  return 0;
}

// While the window and its GL context are made, an X error (the GL driver
// short of memory, say) is said on standard error and left to the call that
// caused it, which then fails and says so; Xlib's own handler would end the
// program on the spot, before it could tell what failed.
class XErrorsReported {
 public:
  XErrorsReported() : previous_(XSetErrorHandler(ReportXError)) {}
  ~XErrorsReported() {
    // Errors of requests still on their way come in here, not after.
    if (window_) {
      SDL_SysWMinfo info;
      SDL_VERSION(&info.version);
      if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11)
        XSync(info.info.x11.display, False);
    }
    XSetErrorHandler(previous_);
  }
  XErrorsReported(const XErrorsReported&) = delete;
  XErrorsReported& operator=(const XErrorsReported&) = delete;
  void Watch(SDL_Window* window) { window_ = window; }

 private:
  XErrorHandler previous_;
  SDL_Window* window_ = nullptr;
};

}  // namespace

SdlVideo::SdlVideo() {
  // SIGINT and SIGTERM are the program's own (QuitSignals), not quit events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // Without a runtime folder (nor a socket path) no Wayland display can be
  // reached, and the Wayland library would print a line of its own before
  // the game's message: only the other drivers are tried then.
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if (!(asked && *asked) && !(runtime && *runtime == '/') && !(wayland && *wayland == '/'))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw NoDisplayError(std::string("no display to open a window on (") + SDL_GetError() + ")");
  // Without a display SDL falls back to drivers that draw nowhere; the game
  // would run unseen. Only a driver the user asked for by name is taken.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw NoDisplayError("no display to open a window on (set DISPLAY or WAYLAND_DISPLAY)");
  }
}

SdlVideo::~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

SdlWindow::SdlWindow(const WindowOptions& options)
    : fullscreen_(options.fullscreen),
      windowed_width_(options.width),
      windowed_height_(options.height),
      title_(options.title) {
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(0, &screen) != 0) throw NoDisplayError(std::string("no screen: ") + SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, options.gl_debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // lets the renderer draw the floor in one pass

  {
    XErrorsReported x_errors;
    // The window needs the GL library and a visual of it, so its failure is
    // the context's.
    window_ = SDL_CreateWindow(title_.c_str(), 0, 0, screen.w, screen.h,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_)
      throw std::runtime_error(std::string("no OpenGL 3.3 core context: no window for it: ") +
                               SDL_GetError());
    x_errors.Watch(window_);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      const std::string why = SDL_GetError();
      SDL_DestroyWindow(window_);
      x_errors.Watch(nullptr);
      throw std::runtime_error("no OpenGL 3.3 core context: " + why);
    }
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  if (options.gl_debug) EnableGlDebugOutput(gl_debug_log_);

  if (!options.icon.empty()) {
    try {
      IconImage icon = DecodeIcon(options.icon);
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                                icon.width * 4, SDL_PIXELFORMAT_ABGR8888);
      if (surface) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zorvane: %s\n", e.what());
    }
  }
}

SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::Show() {
  SDL_ShowWindow(window_);
  SetFullscreen(fullscreen_);
  SDL_RaiseWindow(window_);
}

void SdlWindow::SetFullscreen(bool on) {
  fullscreen_ = on;
  // Placed and sized by hand rather than by the window manager's fullscreen
  // state, so that it also fills the screen where no window manager runs.
  SDL_SetWindowBordered(window_, on ? SDL_FALSE : SDL_TRUE);
  if (on) {
    SDL_Rect screen{0, 0, windowed_width_, windowed_height_};
    SDL_GetDisplayBounds(0, &screen);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
  } else {
    SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

void SdlWindow::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  SDL_SetWindowTitle(window_, title_.c_str());
}

}  // namespace zv
