// The arena of the main window, built from its description: the scene tree,
// the material and sound libraries, the font, the window, viewer and timer
// settings. Objects are found by name.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/material_library.h"
#include "core/scene_objects.h"
#include "core/sound_library.h"

namespace zv {

struct WindowSettings {
  std::string name, caption, icon;
  int width = 0, height = 0;
};

struct ViewerSettings {
  std::string camera;
  Colour background{0, 0, 0, 1}, fog_colour{0, 0, 0, 1}, ambient{0.2f, 0.2f, 0.2f, 1};
  float fog_start = 10, fog_end = 1000;
};

struct PanelSettings {
  std::string name, caption;
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
};

struct SoundManagerSettings {
  std::string name, listener;
  int channels = 32;
  float volume = 1, rolloff = 1, distance_factor = 1, doppler = 1;
};

struct TimerSettings {
  std::string name, on_timer;
  int interval_ms = 1000;
  bool enabled = true;
};

struct FrameDriverSettings {
  std::string name;
  bool enabled = true;
};

// Where the carried pictures and samples come from.
using AssetLookup = std::function<std::span<const unsigned char>(std::string_view name)>;

class Arena {
 public:
  WindowSettings window;
  ViewerSettings viewer;
  PanelSettings panel;
  SoundManagerSettings sound_manager;
  FrameDriverSettings frame_driver;
  std::vector<TimerSettings> timers;
  std::string caption_format;  // frame-rate readout of the navigation component
  std::unique_ptr<DummyCube> scene = std::make_unique<DummyCube>("GLScene1");
  std::vector<std::unique_ptr<MaterialLibrary>> libraries;
  std::unique_ptr<SoundLibrary> sounds;
  BitmapFont font;

  // The object of that name and kind; throws std::runtime_error otherwise.
  template <class T>
  T& Get(std::string_view name) const {
    T* found = dynamic_cast<T*>(FindNode(name));
    if (!found) throw std::runtime_error("arena has no object " + std::string(name) + " of the expected kind");
    return *found;
  }
  Node* FindNode(std::string_view name) const;
  MaterialLibrary& Library(std::string_view name) const;
};

// Builds the arena from its description; throws DescriptionError (naming the
// line) on anything it cannot build. Samples must be found by `assets`.
std::unique_ptr<Arena> BuildArena(std::string_view description, const AssetLookup& assets);

// The pictures and samples carried by the programs.
AssetLookup EmbeddedAssetLookup();

// The description carried by the programs.
std::string_view ArenaDescription();

}  // namespace zv
