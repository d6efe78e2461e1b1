// Material libraries: named surface descriptions that objects refer to by
// name. A material may carry a picture (embedded with the programs or, for
// ship models, a file of the data folder) and the rules that turn it into a
// texture.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

using Colour = std::array<float, 4>;

enum class Blending { Opaque, Transparency, Additive, AlphaTest50 };
enum class AlphaRule { Opaque, AsStored, Intensity, SqrtIntensity, BlackTransparent, TopLeftTransparent };
enum class TextureMode { Decal, Modulate, Blend, Replace };

struct Material {
  std::string name;
  Blending blending = Blending::Opaque;
  std::string picture;  // embedded picture name or data-folder file; empty: no texture
  bool picture_is_file = false;
  bool texture_enabled = true;
  AlphaRule alpha = AlphaRule::AsStored;
  TextureMode mode = TextureMode::Decal;
  Colour ambient{0.2f, 0.2f, 0.2f, 1.0f};
  Colour diffuse{0.8f, 0.8f, 0.8f, 1.0f};
  Colour emission{0, 0, 0, 1};
  Colour specular{0, 0, 0, 1};
  Colour back_ambient{0.2f, 0.2f, 0.2f, 1.0f};
  Colour env_colour{0, 0, 0, 0};
  float shininess = 0;
  float brightness = 1;
  float gamma = 1;
  float texture_scale = 1;      // texture coordinates scaled by this
  float normal_map_scale = 0;   // > 0: the picture becomes a normal map
  std::string second_texture;   // another material of the same library
  bool bump_shader = false;
};

class MaterialLibrary {
 public:
  explicit MaterialLibrary(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  std::string texture_folder;  // searched for pictures that are files

  Material& Add(Material m) {
    materials_.push_back(std::make_unique<Material>(std::move(m)));
    return *materials_.back();
  }
  // The material of that name, or nullptr.
  const Material* Find(std::string_view name) const {
    for (const auto& m : materials_)
      if (m->name == name) return m.get();
    return nullptr;
  }
  const std::vector<std::unique_ptr<Material>>& Materials() const { return materials_; }

 private:
  std::string name_;
  std::vector<std::unique_ptr<Material>> materials_;
};

}  // namespace zv
