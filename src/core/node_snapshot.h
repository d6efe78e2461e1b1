// The scene objects' share of a snapshot: what a node's rules can change
// (its transform and visibility) and the drawn properties of the node kinds
// the game animates. Materials are named by their place in the given
// library.
#pragma once

#include "core/scene_objects.h"
#include "core/snapshot.h"

namespace zv {

void SaveNode(SnapshotWriter& out, const Node& node);
void RestoreNode(SnapshotReader& in, Node& node);

// A material of the library, or none.
void SaveMaterial(SnapshotWriter& out, const MaterialRef& material, const MaterialLibrary& library);
void RestoreMaterial(SnapshotReader& in, MaterialRef& material, const MaterialLibrary& library);

// Each kind with its node: window sprites (the HUD's gauges) with their size and tiles; window texts
// with their text; the menu with its highlighted entry.
void SaveHudSprite(SnapshotWriter& out, const HudSprite& sprite);
void RestoreHudSprite(SnapshotReader& in, HudSprite& sprite);
void SaveHudText(SnapshotWriter& out, const HudText& text);
void RestoreHudText(SnapshotReader& in, HudText& text);
void SaveMenu(SnapshotWriter& out, const GameMenu& menu);
void RestoreMenu(SnapshotReader& in, GameMenu& menu);

}  // namespace zv
