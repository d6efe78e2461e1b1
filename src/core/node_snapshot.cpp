#include "core/node_snapshot.h"

namespace zv {

// A node's part: position, direction, up and scale, and the visibility flag,
// written and read as one block.
constexpr size_t kNodeBytes = 4 * SnapshotWriter::kVectorBytes + 1;

void SaveNode(SnapshotWriter& out, const Node& node) {
  std::byte* p = out.Claim(kNodeBytes);
  p = SnapshotWriter::StoreVector(p, node.Position());
  p = SnapshotWriter::StoreVector(p, node.Direction());
  p = SnapshotWriter::StoreVector(p, node.Up());
  p = SnapshotWriter::StoreVector(p, node.Scale());
  *p = static_cast<std::byte>(node.visible);
}

void RestoreNode(SnapshotReader& in, Node& node) {
  const std::byte* p = in.Take(kNodeBytes);
  constexpr size_t v = SnapshotWriter::kVectorBytes;
  // A node the saved state left where it is now keeps its cached matrices.
  const auto same = [&](const Vector4& now, size_t at) { return std::memcmp(&now, p + at, v) == 0; };
  if (!same(node.Position(), 0) || !same(node.Direction(), v) || !same(node.Up(), 2 * v) ||
      !same(node.Scale(), 3 * v))
    node.SetPose({SnapshotReader::LoadVector(p, 1), SnapshotReader::LoadVector(p + v, 0),
                  SnapshotReader::LoadVector(p + 2 * v, 0), SnapshotReader::LoadVector(p + 3 * v, 0)});
  node.visible = SnapshotReader::IsSet(static_cast<uint8_t>(p[4 * v]));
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

void SaveHudSprite(SnapshotWriter& out, const HudSprite& sprite) {
  SaveNode(out, sprite);
  out.Put(sprite.width);
  out.Put(sprite.height);
  out.Put(sprite.x_tiles);
  out.Put(sprite.y_tiles);
}

void RestoreHudSprite(SnapshotReader& in, HudSprite& sprite) {
  RestoreNode(in, sprite);
  sprite.width = in.Get<float>();
  sprite.height = in.Get<float>();
  sprite.x_tiles = in.Get<float>();
  sprite.y_tiles = in.Get<float>();
}

void SaveHudText(SnapshotWriter& out, const HudText& text) {
  SaveNode(out, text);
  out.PutString(text.text);
}

void RestoreHudText(SnapshotReader& in, HudText& text) {
  RestoreNode(in, text);
  text.text.assign(in.GetString());
}

// The menu's place is the middle of this machine's window, set at every
// menu poll: no part of the game's state (two machines whose windows differ
// in size play the same game), so it is saved as nothing and a restore
// leaves it where it is.
void SaveMenu(SnapshotWriter& out, const GameMenu& menu) {
  const size_t at = out.Size();
  SaveNode(out, menu);
  out.BlankAt(at, SnapshotWriter::kVectorBytes);
  out.Put(static_cast<int32_t>(menu.selected));
}

void RestoreMenu(SnapshotReader& in, GameMenu& menu) {
  const Vector4 place = menu.Position();
  RestoreNode(in, menu);
  menu.SetPosition(place);
  menu.selected = in.Get<int32_t>();
}

}  // namespace zv
