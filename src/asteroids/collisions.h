// The three contact passes that close every asteroid's per-frame handler:
// shots against this asteroid, ship against ship, and shots against ships.
// Passes 2 and 3 do not depend on the asteroid and run in full in every
// asteroid's call, so their effects add up over the calls of a frame.
#pragma once

namespace zv {

class TForm1;
class FreeFormProxy;

void RunContactPasses(TForm1& form, FreeFormProxy& Sender, double deltaTime);

}  // namespace zv
