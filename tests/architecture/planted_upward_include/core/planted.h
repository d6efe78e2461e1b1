// An engine header that reaches up into the match: the layer check must
// refuse it.
#pragma once

#include "match/game.h"
