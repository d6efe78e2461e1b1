// The node kinds of the scene, each with the properties it is drawn with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/material_library.h"
#include "core/mesh.h"
#include "core/node.h"

namespace zv {

// Which material of which library an object is drawn with.
struct MaterialRef {
  const MaterialLibrary* library = nullptr;
  const Material* material = nullptr;  // nullptr: untextured
  void Assign(const MaterialLibrary& lib, std::string_view name) {
    library = &lib;
    material = lib.Find(name);
  }
};

// A grouping node that draws nothing.
class DummyCube : public Node {
 public:
  explicit DummyCube(std::string name = {}) : Node(NodeKind::Dummy, std::move(name)) {}
  float cube_size = 1;
};

// A rectangle of width x height lying across its direction, height along up.
class PlaneNode : public Node {
 public:
  explicit PlaneNode(std::string name = {}) : Node(NodeKind::Plane, std::move(name)) {}
  float width = 1, height = 1;
  float x_tiles = 1, y_tiles = 1;
  bool depth_write = true;
  MaterialRef material;
  std::unique_ptr<Material> own_material;  // a material of the object's own
};

// A square that always faces the camera.
class SpriteNode : public Node {
 public:
  explicit SpriteNode(std::string name = {}) : Node(NodeKind::Sprite, std::move(name)) {}
  float width = 1, height = 1;
  float alpha = 1;  // transparency factor
  bool depth_write = true;
  MaterialRef material;
};

// How a loaded mesh is centred.
struct AutoCentering {
  bool x = false, y = false, z = false, barycenter = false;
};

// A mesh loaded from a model file.
class FreeFormNode : public Node {
 public:
  explicit FreeFormNode(std::string name = {}) : Node(NodeKind::FreeForm, std::move(name)) {}
  // Replaces the mesh with the file's; throws when the file cannot be read.
  void LoadFromFile(MeshLoader& loader, const std::string& path);
  std::shared_ptr<const MeshData> mesh;
  // Offset added to every vertex when drawn (the centring of the mesh).
  Vector4 mesh_offset{0, 0, 0, 0};
  AutoCentering auto_centering;
  const MaterialLibrary* material_library = nullptr;  // where the mesh's own materials live
  MaterialRef material;                               // one material for the whole mesh, if set
};

// Draws its master's mesh with the master's transform followed by its own.
class FreeFormProxy : public Node {
 public:
  explicit FreeFormProxy(std::string name = {}) : Node(NodeKind::FreeFormProxy, std::move(name)) {}
  FreeFormNode* master = nullptr;
};

class LightNode : public Node {
 public:
  explicit LightNode(std::string name = {}) : Node(NodeKind::Light, std::move(name)) {}
  Colour ambient{0, 0, 0, 1};
  Colour diffuse{1, 1, 1, 1};
  Colour specular{1, 1, 1, 1};
  float spot_cutoff = 180;
  float constant_attenuation = 1, linear_attenuation = 0, quadratic_attenuation = 0;
};

class CameraNode : public Node {
 public:
  explicit CameraNode(std::string name = {}) : Node(NodeKind::Camera, std::move(name)) {}
  float focal_length = 50;
  float depth_of_view = 100;
  Node* target = nullptr;
};

// A rectangle in window pixels, centred on its position (y down).
class HudSprite : public Node {
 public:
  explicit HudSprite(std::string name = {}) : Node(NodeKind::HudSprite, std::move(name)) {}
  float width = 16, height = 16;
  float x_tiles = 1, y_tiles = 1;
  bool ignore_fog_and_lighting = true;
  MaterialRef material;
};

enum class TextLayout { Top, Center, Bottom };

class BitmapFont;

// Text in window pixels, left-aligned from its position.
class HudText : public Node {
 public:
  explicit HudText(std::string name = {}) : Node(NodeKind::HudText, std::move(name)) {}
  std::string text;
  TextLayout layout = TextLayout::Top;
  Colour colour{1, 1, 1, 1};
  const BitmapFont* font = nullptr;
};

// The game menu: a title picture and a column of entries centred on its
// position (window pixels).
class GameMenu : public Node {
 public:
  explicit GameMenu(std::string name = {}) : Node(NodeKind::GameMenu, std::move(name)) {}
  std::vector<std::string> items;
  int selected = 0;
  const BitmapFont* font = nullptr;
  MaterialRef title;
  float title_width = 0, title_height = 0;
  int margin_horz = 0, margin_vert = 0, spacing = 0;
  Colour inactive_colour{0, 0, 0, 1};
  Colour active_colour{1, 0, 0, 1};
  Colour disabled_colour{0.584f, 0, 0, 1};
  Colour background_colour{0, 0, 0, 0};
  // Move the highlight to the next or previous entry; no wrap-around.
  void SelectNext() {
    if (selected < static_cast<int>(items.size()) - 1) ++selected;
  }
  void SelectPrev() {
    if (selected > 0) --selected;
  }
};

// A bitmap font the platform builds at start-up from a system font.
class BitmapFont {
 public:
  std::string font_name;
  int char_height = 16;
  bool bold = true;
  int first_char = 32, last_char = 125;
  int h_space = 1, v_space = 1;
};

}  // namespace zv
