// The main window Form1: the arena of its description, bound to named
// fields, and the window's event handlers that run the match.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "arena/arena.h"
#include "core/cadencer.h"
#include "core/interval_timer.h"
#include "core/scene_objects.h"
#include "core/services.h"
#include "timers/Mod_XXX_Timer.h"

namespace zv {

// Which of the two programs runs: the full build has three extra bot ships.
enum class Build { Full, Duel };

class TForm1 {
 public:
  // Builds the arena from the carried description and binds every handler.
  // FormCreate is a separate step so that its failure is reported by the
  // caller while the window still opens.
  TForm1(const Services& services, Build build, const AssetLookup& assets, std::string about_url);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Fills the ship slots and builds the asteroid field.
  void FormCreate();
  // Makes the menu visible; the window then closes and the program ends.
  void FormClose();
  // Closing request of the window (the menu's "Exit").
  void Close();
  bool Closed() const { return closed_; }

  // Handlers bound by the description.
  void GLCadencer1Progress(double deltaTime, double newTime);
  void Life1Progress(Node& Sender, double deltaTime, double newTime);
  void Time_zProgress(Node& Sender, double deltaTime, double newTime);
  void Timer1Timer();
  void Timer2Timer();
  void Timer3Timer();
  void Timer4Timer();
  // Bound to every asteroid at run time.
  void Asteroid1Progress(Node& Sender, double deltaTime, double newTime);

  // Interval timers by number 1 to 4.
  IntervalTimer& TimerByIndex(int i) { return *timers_[static_cast<size_t>(i - 1)]; }
  const IntervalTimer& TimerByIndex(int i) const { return *timers_[static_cast<size_t>(i - 1)]; }
  IntervalTimer* FindTimer(std::string_view name);
  // Fires every interval timer due at `wall`, in the order Timer1 .. Timer4.
  void FireDueTimers(double wall);
  // Wall time of the earliest pending timer tick.
  double NextTimerDue() const;

  const Services services;
  const Build build;
  const std::string about_url;
  std::unique_ptr<Arena> arena;

  // Fields of the window, bound by name.
  DummyCube* World = nullptr;
  DummyCube* cam = nullptr;
  CameraNode* GLCamera1 = nullptr;
  CameraNode* GLCamera2 = nullptr;
  DummyCube* Storage = nullptr;
  DummyCube* DCMain = nullptr;
  DummyCube* GLDummyCube1 = nullptr;
  HudText* GLHUDText1 = nullptr;
  HudText* GLHUDText2 = nullptr;
  HudText* Time_z = nullptr;
  HudText* WinText = nullptr;
  HudSprite* Shield1 = nullptr;
  HudSprite* Life1 = nullptr;
  HudSprite* Fuels1 = nullptr;
  HudSprite* ammo1 = nullptr;
  HudSprite* Shield2 = nullptr;
  HudSprite* Life2 = nullptr;
  HudSprite* Fuels2 = nullptr;
  HudSprite* ammo2 = nullptr;
  GameMenu* GLGameMenu1 = nullptr;
  MaterialLibrary* GLMaterialLibrary1 = nullptr;
  MaterialLibrary* GLMatLib2 = nullptr;
  MaterialLibrary* GLMatForHud = nullptr;
  SoundLibrary* GLSoundLibrary1 = nullptr;
  std::unique_ptr<Cadencer> GLCadencer1;

  std::string Caption;         // the window's caption
  std::string Panel1_Caption;  // the hidden diagnostic panel
  int ClientWidth = 0, ClientHeight = 0;
  long urls_opened = 0;

  // Cooldown of the contact sounds, counted down at the end of every frame.
  T_TimeR_0 Timer_SoundBoom;

 private:
  void BindFields();
  void BindHandlers();

  std::array<std::unique_ptr<IntervalTimer>, 4> timers_;
  bool closed_ = false;
  bool carry_out_was_held_ = false;  // at the previous menu poll
};

// The one main window of the program (null before it exists and after it
// is released).
extern TForm1* Form1;

}  // namespace zv
