// The menu poll, every 100 ms: restart keys for the pilots' ships, the pause
// of the arena under the menu, and the menu's keys and entries.
#include "core/guard.h"
#include "match/game.h"

namespace zv {
namespace {

enum MenuEntry { kBack = 0, kHumanVsHuman = 1, kHumanVsAI = 2, kAIVsHuman = 3, kWebPage = 4, kExit = 5 };

}  // namespace

void Game::PollMenu() {
  Keyboard& keys = *services.keyboard;
  // Read every poll, so the web page opens once per press of a carry-out key.
  const bool carry_out = keys.IsDownForPoll(Key::MenuChoose);
  const bool carry_out_pressed = carry_out && !carry_out_was_held_;
  carry_out_was_held_ = carry_out;

  RunGuarded(*services.messages, "Timer1Timer(Keyboard)", [&] {
    if (keys.IsDownForPoll(Key::F1)) PlaceShipAnew(1);
    if (keys.IsDownForPoll(Key::F2)) PlaceShipAnew(2);
    frames_->SetEnabled(!menu->visible, services.clock->Now());
    menu->SetPosition(static_cast<float>(client_width) / 2, static_cast<float>(client_height) / 2, 0);
    if (!menu->visible) return;

    if (keys.IsDownForPoll(Key::MenuNext)) menu->SelectNext();
    if (keys.IsDownForPoll(Key::MenuPrevious)) menu->SelectPrev();
    if (carry_out) {
      switch (menu->selected) {
        case kBack:
          menu->visible = false;
          break;
        case kHumanVsHuman:
        case kHumanVsAI:
        case kAIVsHuman: {
          const int entry = menu->selected;
          battle.kills = {0, 0};
          if (match_options.clock_starts_with_match) match_clock = static_cast<float>(match_options.length);
          PlaceShipAnew(1);
          battle.ship(1).bot_active = entry == kAIVsHuman;
          PlaceShipAnew(2);
          battle.ship(2).bot_active = entry == kHumanVsAI;
          menu->visible = false;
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
    if (keys.IsDownForPoll(Key::Escape)) menu->visible = false;
  });
  keys.PollDone();
}

}  // namespace zv
