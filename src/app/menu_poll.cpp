// The menu poll, every 100 ms: restart keys for the pilots' ships, the pause
// of the arena under the menu, and the menu's keys and entries.
#include "app/MainForm.h"
#include "core/guard.h"
#include "app/pilot_ships.h"
#include "ships/Mod_Spy.h"

namespace zv {
namespace {

// Menu keys: each pilot's own keys work the menu, in the Latin and the
// Russian layout alike.
bool NextKeyHeld(const Keyboard& k) { return k.IsKeyDown(vk::Down) || k.IsCharDown(U's') || k.IsCharDown(U'ы'); }
bool PrevKeyHeld(const Keyboard& k) { return k.IsKeyDown(vk::Up) || k.IsCharDown(U'w') || k.IsCharDown(U'ц'); }
bool CarryOutKeyHeld(const Keyboard& k) {
  return k.IsKeyDown(vk::Numpad3) || k.IsCharDown(U'u') || k.IsKeyDown(vk::Return) || k.IsCharDown(U'г');
}

enum MenuEntry { kBack = 0, kHumanVsHuman = 1, kHumanVsAI = 2, kAIVsHuman = 3, kWebPage = 4, kExit = 5 };

}  // namespace

void TForm1::Timer1Timer() {
  const Keyboard& keys = *services.keyboard;
  // Read every poll, so the web page opens once per press of a carry-out key.
  const bool carry_out = CarryOutKeyHeld(keys);
  const bool carry_out_pressed = carry_out && !carry_out_was_held_;
  carry_out_was_held_ = carry_out;

  RunGuarded(*services.messages, "Timer1Timer(Keyboard)", [&] {
    if (keys.IsKeyDown(vk::F1)) CreatePilot1Ship();
    if (keys.IsKeyDown(vk::F2)) CreatePilot2Ship();
    GLCadencer1->SetEnabled(!GLGameMenu1->visible, services.clock->Now());
    GLGameMenu1->SetPosition(static_cast<float>(ClientWidth) / 2, static_cast<float>(ClientHeight) / 2, 0);
    if (!GLGameMenu1->visible) return;

    if (NextKeyHeld(keys)) GLGameMenu1->SelectNext();
    if (PrevKeyHeld(keys)) GLGameMenu1->SelectPrev();
    if (carry_out) {
      switch (GLGameMenu1->selected) {
        case kBack:
          GLGameMenu1->visible = false;
          break;
        case kHumanVsHuman:
        case kHumanVsAI:
        case kAIVsHuman: {
          const int entry = GLGameMenu1->selected;
          GLHUDText1->Tag = 0;
          GLHUDText2->Tag = 0;
          CreatePilot1Ship();
          SpyShips[1].AI_Active = entry == kAIVsHuman;
          CreatePilot2Ship();
          SpyShips[2].AI_Active = entry == kHumanVsAI;
          GLGameMenu1->visible = false;
          break;
        }
        case kWebPage:
          if (carry_out_pressed) {
            ++urls_opened;
            services.messages->OpenUrl(about_url);
          }
          break;
        case kExit:
          Close();
          break;
        default:
          break;
      }
    }
    if (keys.IsKeyDown(vk::Escape)) GLGameMenu1->visible = false;
  });
}

}  // namespace zv
