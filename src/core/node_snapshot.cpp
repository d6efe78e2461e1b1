#include "core/node_snapshot.h"

namespace zv {
namespace {

// Bytes of one saved emitter: sample, both distances, time left.
constexpr size_t kEmitterBytes = 4 + 4 + 4 + 8;

int32_t SampleIndex(const SoundLibrary& sounds, const Sample* sample) {
  const auto& samples = sounds.Samples();
  for (size_t i = 0; i < samples.size(); ++i)
    if (samples[i].get() == sample) return static_cast<int32_t>(i);
  throw SnapshotError("a sound emitter plays a sample of another library");
}

}  // namespace

// A node's fixed part: position, direction, up and scale, the visibility
// flag and the number of emitters, written and read as one block.
constexpr size_t kNodeBytes = 4 * SnapshotWriter::kVectorBytes + 1 + 4;

void SaveNode(SnapshotWriter& out, const Node& node, const SoundLibrary& sounds) {
  std::byte* p = out.Claim(kNodeBytes);
  p = SnapshotWriter::StoreVector(p, node.Position());
  p = SnapshotWriter::StoreVector(p, node.Direction());
  p = SnapshotWriter::StoreVector(p, node.Up());
  p = SnapshotWriter::StoreVector(p, node.Scale());
  *p++ = static_cast<std::byte>(node.visible);
  const auto emitters = static_cast<uint32_t>(node.emitters.size());
  std::memcpy(p, &emitters, sizeof emitters);
  for (const SoundEmitter& e : node.emitters) {
    out.Put(SampleIndex(sounds, e.sample));
    out.Put(e.min_distance);
    out.Put(e.max_distance);
    out.Put(e.remaining);
  }
}

void RestoreNode(SnapshotReader& in, Node& node, const SoundLibrary& sounds) {
  const std::byte* p = in.Take(kNodeBytes);
  constexpr size_t v = SnapshotWriter::kVectorBytes;
  // A node the saved state left where it is now (an idle projectile, in the
  // common restore of a moment ago) keeps its cached matrices.
  const auto same = [&](const Vector4& now, size_t at) { return std::memcmp(&now, p + at, v) == 0; };
  if (!same(node.Position(), 0) || !same(node.Direction(), v) || !same(node.Up(), 2 * v) ||
      !same(node.Scale(), 3 * v))
    node.SetTransform(SnapshotReader::LoadVector(p, 1), SnapshotReader::LoadVector(p + v, 0),
                      SnapshotReader::LoadVector(p + 2 * v, 0), SnapshotReader::LoadVector(p + 3 * v, 0));
  p += 4 * v;
  node.visible = SnapshotReader::IsSet(static_cast<uint8_t>(*p++));
  uint32_t emitters = 0;
  std::memcpy(&emitters, p, sizeof emitters);
  if (emitters * kEmitterBytes > in.Left()) throw SnapshotError("the snapshot ends early");
  node.emitters.clear();
  const auto& samples = sounds.Samples();
  for (size_t i = 0; i < emitters; ++i) {
    const auto sample = in.Get<int32_t>();
    if (sample < 0 || static_cast<size_t>(sample) >= samples.size())
      throw SnapshotError("a sound emitter of the snapshot names no sample");
    SoundEmitter& e = node.emitters.emplace_back();
    e.sample = samples[static_cast<size_t>(sample)].get();
    e.min_distance = in.Get<float>();
    e.max_distance = in.Get<float>();
    e.remaining = in.Get<double>();
  }
}

void SaveMaterial(SnapshotWriter& out, const MaterialRef& material, const MaterialLibrary& library) {
  int32_t index = -1;
  const auto& materials = library.Materials();
  for (size_t i = 0; i < materials.size() && index < 0; ++i)
    if (materials[i].get() == material.material) index = static_cast<int32_t>(i);
  if (material.material && (index < 0 || material.library != &library))
    throw SnapshotError("an object is drawn with a material of another library");
  out.Put(index);
}

void RestoreMaterial(SnapshotReader& in, MaterialRef& material, const MaterialLibrary& library) {
  const auto index = in.Get<int32_t>();
  const auto& materials = library.Materials();
  if (index < -1 || index >= static_cast<int32_t>(materials.size()))
    throw SnapshotError("an object of the snapshot names no material");
  material.library = &library;
  material.material = index < 0 ? nullptr : materials[static_cast<size_t>(index)].get();
}

void SaveSprite(SnapshotWriter& out, const SpriteNode& sprite, const SoundLibrary& sounds,
                const MaterialLibrary& materials) {
  SaveNode(out, sprite, sounds);
  out.Put(sprite.width);
  out.Put(sprite.height);
  out.Put(sprite.alpha);
  out.Put(static_cast<uint8_t>(sprite.depth_write));
  SaveMaterial(out, sprite.material, materials);
}

void RestoreSprite(SnapshotReader& in, SpriteNode& sprite, const SoundLibrary& sounds,
                   const MaterialLibrary& materials) {
  RestoreNode(in, sprite, sounds);
  sprite.width = in.Get<float>();
  sprite.height = in.Get<float>();
  sprite.alpha = in.Get<float>();
  sprite.depth_write = in.GetBool();
  RestoreMaterial(in, sprite.material, materials);
}

void SaveHudSprite(SnapshotWriter& out, const HudSprite& sprite, const SoundLibrary& sounds) {
  SaveNode(out, sprite, sounds);
  out.Put(sprite.width);
  out.Put(sprite.height);
  out.Put(sprite.x_tiles);
  out.Put(sprite.y_tiles);
}

void RestoreHudSprite(SnapshotReader& in, HudSprite& sprite, const SoundLibrary& sounds) {
  RestoreNode(in, sprite, sounds);
  sprite.width = in.Get<float>();
  sprite.height = in.Get<float>();
  sprite.x_tiles = in.Get<float>();
  sprite.y_tiles = in.Get<float>();
}

void SaveHudText(SnapshotWriter& out, const HudText& text, const SoundLibrary& sounds) {
  SaveNode(out, text, sounds);
  out.PutString(text.text);
}

void RestoreHudText(SnapshotReader& in, HudText& text, const SoundLibrary& sounds) {
  RestoreNode(in, text, sounds);
  text.text.assign(in.GetString());
}

// The menu's place is the middle of this machine's window, set at every
// menu poll: no part of the game's state (two machines whose windows differ
// in size play the same game), so it is saved as nothing and a restore
// leaves it where it is.
void SaveMenu(SnapshotWriter& out, const GameMenu& menu, const SoundLibrary& sounds) {
  const size_t at = out.Size();
  SaveNode(out, menu, sounds);
  out.BlankAt(at, SnapshotWriter::kVectorBytes);
  out.Put(static_cast<int32_t>(menu.selected));
}

void RestoreMenu(SnapshotReader& in, GameMenu& menu, const SoundLibrary& sounds) {
  const Vector4 place = menu.Position();
  RestoreNode(in, menu, sounds);
  menu.SetPosition(place);
  menu.selected = in.Get<int32_t>();
}

}  // namespace zv
