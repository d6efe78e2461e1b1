// GL textures made from materials' pictures the first time a material is
// drawn: carried pictures come from the programs' own assets, pictures that
// are files from the library's texture folder.
#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <unordered_map>

#include "arena/arena.h"
#include "core/material_library.h"
#include "render/line_grid.h"
#include "assets/picture.h"

namespace zv {

class TextureCache {
 public:
  // max_side: the largest picture side taken (the GL driver's largest
  // texture, at most kLargestPictureSide).
  TextureCache(AssetLookup assets, int max_side) : assets_(std::move(assets)), max_side_(max_side) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The material's texture, or 0 when it has none or its picture cannot be
  // read (said once on standard error).
  GLuint Texture(const MaterialLibrary* library, const Material& m);
  // Whether that texture exists and every texel of it has alpha 1.
  bool Opaque(const MaterialLibrary* library, const Material& m);
  // The texture's size in texels (0 by 0 when it has none).
  glm::ivec2 Size(const MaterialLibrary* library, const Material& m);
  // The texture's picture as a line grid; nullptr when it is none.
  const LineGrid* Grid(const MaterialLibrary* library, const Material& m);

  // The material's picture with its alpha rule, brightness and gamma
  // applied; false when it has none or it cannot be read (said once on
  // standard error; a file that is not a regular file, larger than
  // kLargestDataFile or a picture larger than max_side is not read).
  bool LoadPicture(const MaterialLibrary* library, const Material& m, Picture& out);

  // A repeating, mipmapped texture of the picture: bilinear within the
  // nearest mipmap level, which costs a software rasteriser half as much as
  // blending two levels. The levels are made here rather than by the driver,
  // whose first mipmaps of each size and format cost a software rasteriser
  // a shader compile at start-up.
  static GLuint Upload(const Picture& p);

 private:
  struct Entry {
    GLuint id = 0;
    glm::ivec2 size{0};
    bool opaque = false;
    std::optional<LineGrid> grid;
  };
  const Entry& Find(const MaterialLibrary* library, const Material& m);

  AssetLookup assets_;
  int max_side_;
  std::unordered_map<const Material*, Entry> textures_;
};

}  // namespace zv
