/*
 * Loads a material's picture, uploads it with its mipmaps and remembers the result under the
 * material's address. Texture, Opaque, Size and Grid all go through Find, so whichever is asked
 * first does the loading and the others read the same entry. LoadPicture stores nothing itself,
 * and SpriteBatch calls it for pictures of its own. Uploading and destruction need a current GL
 * context.
 */
#include "render/texture_cache.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "assets/data_file.h"

namespace zv {

TextureCache::~TextureCache() {
  for (auto& [material, entry] : textures_)
    if (entry.id) glDeleteTextures(1, &entry.id);
}

bool TextureCache::LoadPicture(const MaterialLibrary* library, const Material& m, Picture& out) {
  // Having no picture is no error, so nothing is printed.
  if (m.picture.empty() || !m.texture_enabled) return false;
  try {
    if (m.picture_is_file) {
      const std::string folder = library ? library->texture_folder : std::string();
      const std::string path = folder.empty() ? m.picture : folder + "/" + m.picture;
      const std::vector<unsigned char> bytes = ReadDataFile(path, kLargestDataFile);
      // An empty read becomes an exception, so it ends in the same message and false as a decoding
      // failure.
      if (bytes.empty()) throw std::runtime_error("cannot read " + path);
      out = DecodePicture(bytes, path, max_side_);
    } else {
      const std::span<const unsigned char> bytes = assets_(m.picture);
      if (bytes.empty()) throw std::runtime_error("no carried picture " + m.picture);
      out = DecodePicture(bytes, m.picture, max_side_);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvane: material %s drawn untextured: %s\n", m.name.c_str(), e.what());
    return false;
  }
  PreparePicture(out, m);
  return true;
}

// The key is the address alone, so a material must stay in place while the cache is in use, and
// later changes to it are not seen.
const TextureCache::Entry& TextureCache::Find(const MaterialLibrary* library, const Material& m) {
  const auto found = textures_.find(&m);
  if (found != textures_.end()) return found->second;
  Entry entry;
  Picture p;
  if (LoadPicture(library, m, p)) {
    entry.id = Upload(p);
    entry.size = {p.width, p.height};
    entry.opaque = true;
    // Looks at alpha bytes only, after LoadPicture has applied the alpha rule, and stops at the
    // first below 255.
    for (size_t i = 3; i < p.rgba.size() && entry.opaque; i += 4) entry.opaque = p.rgba[i] == 255;
    entry.grid = FindLineGrid(p);
  }
  // Failures are stored too, with id 0, so they are not retried. Entries are never erased and
  // unordered_map keeps references valid as it grows, so the reference and Grid's pointer last as
  // long as the cache.
  return textures_.emplace(&m, entry).first->second;
}

GLuint TextureCache::Texture(const MaterialLibrary* library, const Material& m) { return Find(library, m).id; }

bool TextureCache::Opaque(const MaterialLibrary* library, const Material& m) { return Find(library, m).opaque; }

glm::ivec2 TextureCache::Size(const MaterialLibrary* library, const Material& m) {
  return Find(library, m).size;
}

const LineGrid* TextureCache::Grid(const MaterialLibrary* library, const Material& m) {
  const Entry& e = Find(library, m);
  return e.grid ? &*e.grid : nullptr;
}

// The caller owns the returned texture, which is left bound to GL_TEXTURE_2D.
GLuint TextureCache::Upload(const Picture& p) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  Picture level = p;
  // Runs until both sides are 1: a 64 by 16 picture gets levels 1 to 6 here.
  for (GLint i = 1; level.width > 1 || level.height > 1; ++i) {
    level = HalfSize(level);
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return id;
}

}  // namespace zv
