// Starts a one-shot sound of the sound library at a node: the sample plays
// once at the node, heard fully up to min_distance and fading out to
// max_distance. The emitter stays on the node until the sample has played.
#pragma once

#include <string_view>

namespace zv {

class Node;

void StartContactSound(Node& at, std::string_view sample, float min_distance, float max_distance = 10000);

}  // namespace zv
