/*
 * Serialises a mesh into the nested chunks of a 3DS file. A small writer appends to one growing
 * buffer and remembers where each open chunk's length belongs, so sizes need not be known in
 * advance. The encoder writes versions, material, scale and object in that order, and the faces
 * refer to the material by its name. Begin and End calls have to balance, because an unclosed
 * chunk keeps a length of zero.
 */
#include "mesh.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace zv::gen {

// A zero vector has no direction and is returned unchanged, which avoids dividing by zero.
Vec3 Normalized(const Vec3& v) {
  const double len = std::sqrt(Dot(v, v));
  return len > 0.0 ? v * (1.0 / len) : v;
}

// Adds to both arrays together so that one index serves position and texture coordinate. The limit
// keeps the vertex count within the 16-bit field written later.
uint16_t Mesh::AddVertex(const Vec3& p, double u, double v) {
  if (positions.size() >= 65535) throw std::length_error("a 3DS object holds at most 65535 vertices");
  positions.push_back(p);
  uvs.push_back({u, v});
  return static_cast<uint16_t>(positions.size() - 1);
}

namespace {

// Writes nested chunks: each chunk is a 16-bit id and a 32-bit length that
// counts its own six header bytes, its data and its sub-chunks.
class ChunkWriter {
 public:
  void Begin(uint16_t id) {
    U16(id);
    // Remembers the length field, which lies two bytes after the start of the chunk.
    open_.push_back(out_.size());
    U32(0);  // length, patched by End
  }
  void End() {
    const size_t at = open_.back();
    open_.pop_back();
    // The 2 adds the id in front of the length field. A chunk holding the text "Rock" has 4 length
    // bytes and 5 text bytes after the id, giving 11.
    const auto length = static_cast<uint32_t>(out_.size() - at + 2);
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<uint8_t>(length >> (8 * i));
  }
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  // Narrows to single precision and stores the raw IEEE bits, low byte first.
  void F32(double v) { U32(std::bit_cast<uint32_t>(static_cast<float>(v))); }
  void Text(const std::string& s) {
    for (char c : s) U8(static_cast<uint8_t>(c));
    U8(0);
  }
  // The outer chunk says which colour is meant and the inner 0x0011 holds the three bytes; their
  // lengths are 15 and 9.
  void Color24(uint16_t id, const Color& c) {
    Begin(id);
    Begin(0x0011);
    U8(ToByte(c.r));
    U8(ToByte(c.g));
    U8(ToByte(c.b));
    End();
    End();
  }
  // Gives the buffer away, so call it last, after the final End.
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
  std::vector<size_t> open_;
};

void WriteMaterial(ChunkWriter& w, const Mesh& mesh) {
  w.Begin(0xAFFF);
  w.Begin(0xA000);
  // The face list in WriteObject repeats this name to link its faces to the material.
  w.Text(mesh.material_name);
  w.End();
  w.Color24(0xA010, mesh.diffuse * 0.25);  // ambient
  w.Color24(0xA020, mesh.diffuse);
  w.Color24(0xA030, {0.35, 0.35, 0.35});  // specular
  w.Begin(0xA200);                        // texture map 1
  w.Begin(0xA300);
  w.Text(mesh.texture_file);
  w.End();
  w.End();
  w.End();
}

void WriteObject(ChunkWriter& w, const Mesh& mesh) {
  w.Begin(0x4000);
  w.Text(mesh.object_name);
  w.Begin(0x4100);  // triangle mesh

  w.Begin(0x4110);
  w.U16(static_cast<uint16_t>(mesh.positions.size()));
  for (const Vec3& p : mesh.positions) {
    w.F32(p.x);
    w.F32(p.y);
    w.F32(p.z);
  }
  w.End();

  w.Begin(0x4140);
  w.U16(static_cast<uint16_t>(mesh.uvs.size()));
  for (const auto& uv : mesh.uvs) {
    w.F32(uv[0]);
    w.F32(uv[1]);
  }
  w.End();

  w.Begin(0x4160);  // local axes: identity, origin at zero
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) w.F32(row == col ? 1.0 : 0.0);
  }
  w.End();

  // AddTriangle sets no limit, so the count is checked here before it is cut to 16 bits.
  if (mesh.faces.size() > 65535) throw std::length_error("a 3DS object holds at most 65535 faces");
  w.Begin(0x4120);
  w.U16(static_cast<uint16_t>(mesh.faces.size()));
  for (const Face& f : mesh.faces) {
    w.U16(f.v[0]);
    w.U16(f.v[1]);
    w.U16(f.v[2]);
    w.U16(0x0007);  // all three edges visible
  }
  // The material list and the smoothing groups are sub-chunks of the face chunk, so 0x4120 stays
  // open until both are written.
  w.Begin(0x4130);
  w.Text(mesh.material_name);
  w.U16(static_cast<uint16_t>(mesh.faces.size()));
  // The material applies to the whole object, so each face index is listed.
  for (size_t i = 0; i < mesh.faces.size(); ++i) w.U16(static_cast<uint16_t>(i));
  w.End();
  w.Begin(0x4150);
  for (const Face& f : mesh.faces) w.U32(f.smoothing);
  w.End();
  w.End();

  w.End();
  w.End();
}

}  // namespace

std::vector<uint8_t> Encode3ds(const Mesh& mesh) {
  ChunkWriter w;
  w.Begin(0x4D4D);
  w.Begin(0x0002);  // file version
  w.U32(3);
  w.End();
  w.Begin(0x3D3D);  // editor data
  w.Begin(0x3D3E);  // mesh version
  w.U32(3);
  w.End();
  WriteMaterial(w, mesh);
  w.Begin(0x0100);  // master scale: file units are scene units
  w.F32(1.0);
  w.End();
  WriteObject(w, mesh);
  w.End();
  w.End();
  return w.Take();
}

}  // namespace zv::gen
