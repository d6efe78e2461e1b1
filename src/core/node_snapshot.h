// The scene objects' share of a snapshot: what a node's rules can change
// (its transform, visibility and sound emitters) and the drawn properties of
// the node kinds the game animates. Emitters name their sample by its place
// in the sound library; materials by their place in the given library.
#pragma once

#include "core/scene_objects.h"
#include "core/snapshot.h"
#include "core/sound_library.h"

namespace zv {

void SaveNode(SnapshotWriter& out, const Node& node, const SoundLibrary& sounds);
void RestoreNode(SnapshotReader& in, Node& node, const SoundLibrary& sounds);

// A material of the library, or none.
void SaveMaterial(SnapshotWriter& out, const MaterialRef& material, const MaterialLibrary& library);
void RestoreMaterial(SnapshotReader& in, MaterialRef& material, const MaterialLibrary& library);

// Each kind with its node: sprites with their size, fade and material;
// window sprites (the HUD's gauges) with their size and tiles; window texts
// with their text; the menu with its highlighted entry.
void SaveSprite(SnapshotWriter& out, const SpriteNode& sprite, const SoundLibrary& sounds,
                const MaterialLibrary& materials);
void RestoreSprite(SnapshotReader& in, SpriteNode& sprite, const SoundLibrary& sounds,
                   const MaterialLibrary& materials);
void SaveHudSprite(SnapshotWriter& out, const HudSprite& sprite, const SoundLibrary& sounds);
void RestoreHudSprite(SnapshotReader& in, HudSprite& sprite, const SoundLibrary& sounds);
void SaveHudText(SnapshotWriter& out, const HudText& text, const SoundLibrary& sounds);
void RestoreHudText(SnapshotReader& in, HudText& text, const SoundLibrary& sounds);
void SaveMenu(SnapshotWriter& out, const GameMenu& menu, const SoundLibrary& sounds);
void RestoreMenu(SnapshotReader& in, GameMenu& menu, const SoundLibrary& sounds);

}  // namespace zv
