#include "assets/assimp_mesh_loader.h"

#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <sys/stat.h>

#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <assimp/Importer.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace zv {
namespace {

// A file's bytes, read whole beforehand, as the importer's stream.
class BufferStream : public Assimp::IOStream {
 public:
  explicit BufferStream(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
  size_t Read(void* out, size_t size, size_t count) override {
    if (size == 0) return 0;
    const size_t whole = std::min(count, (bytes_.size() - pos_) / size);
    std::memcpy(out, bytes_.data() + pos_, whole * size);
    pos_ += whole * size;
    return whole;
  }
  size_t Write(const void*, size_t, size_t) override { return 0; }
  aiReturn Seek(size_t offset, aiOrigin origin) override {
    const size_t base = origin == aiOrigin_SET ? 0 : origin == aiOrigin_CUR ? pos_ : bytes_.size();
    if (origin == aiOrigin_END ? offset > base : offset > bytes_.size() - base) return aiReturn_FAILURE;
    pos_ = origin == aiOrigin_END ? base - offset : base + offset;
    return aiReturn_SUCCESS;
  }
  size_t Tell() const override { return pos_; }
  size_t FileSize() const override { return bytes_.size(); }
  void Flush() override {}

 private:
  std::vector<unsigned char> bytes_;
  size_t pos_ = 0;
};

// The importer's way to the disk: every file it opens (the model and any
// file the model names) is read through ReadDataFile, so a FIFO, a device or
// an oversized file is refused instead of blocking or flooding the program.
// The first refusal is kept for the error message.
class DataFileSystem : public Assimp::IOSystem {
 public:
  // Whatever stands at the path exists, so that the importer goes on to open
  // it and hears why a FIFO or a folder cannot be read.
  bool Exists(const char* path) const override {
    struct stat info {};
    return ::stat(path, &info) == 0;
  }
  char getOsSeparator() const override { return '/'; }
  Assimp::IOStream* Open(const char* path, const char* mode) override {
    if (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+')) return nullptr;
    try {
      return new BufferStream(ReadDataFile(path, kLargestDataFile));
    } catch (const std::exception& e) {
      if (refusal.empty()) refusal = e.what();
      return nullptr;
    }
  }
  void Close(Assimp::IOStream* stream) override { delete stream; }

  std::string refusal;
};

// A model names its pictures relative to its own folder; folders in the name
// are dropped, so a model file can only point at pictures beside it.
std::string BaseName(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  return base == "." || base == ".." ? std::string() : base;
}

MeshPart ConvertMesh(const aiScene& scene, const aiMesh& mesh, const aiMatrix4x4& transform) {
  MeshPart part;
  if (mesh.mMaterialIndex < scene.mNumMaterials) {
    const aiMaterial& material = *scene.mMaterials[mesh.mMaterialIndex];
    aiString text;
    if (material.Get(AI_MATKEY_NAME, text) == AI_SUCCESS) part.material_name = text.C_Str();
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &text) == AI_SUCCESS) part.texture_file = BaseName(text.C_Str());
    aiColor4D diffuse;
    if (material.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == AI_SUCCESS) {
      part.diffuse[0] = diffuse.r;
      part.diffuse[1] = diffuse.g;
      part.diffuse[2] = diffuse.b;
      part.diffuse[3] = diffuse.a;
    }
  }
  // Normals go through the inverse transpose so they stay perpendicular
  // under any scaling of the node transforms.
  aiMatrix3x3 normal_matrix(transform);
  normal_matrix.Inverse().Transpose();
  part.vertices.reserve(mesh.mNumVertices);
  for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
    const aiVector3D p = transform * mesh.mVertices[i];
    aiVector3D n = mesh.HasNormals() ? normal_matrix * mesh.mNormals[i] : aiVector3D(0, 0, 1);
    n.NormalizeSafe();
    const aiVector3D uv = mesh.HasTextureCoords(0) ? mesh.mTextureCoords[0][i] : aiVector3D();
    part.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  part.indices.reserve(static_cast<size_t>(mesh.mNumFaces) * 3);
  for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
    const aiFace& face = mesh.mFaces[f];
    if (face.mNumIndices != 3) continue;  // points and lines left by triangulation
    part.indices.insert(part.indices.end(), face.mIndices, face.mIndices + 3);
  }
  return part;
}

void CollectParts(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent, MeshData& data) {
  const aiMatrix4x4 transform = parent * node.mTransformation;
  for (unsigned i = 0; i < node.mNumMeshes; ++i) {
    MeshPart part = ConvertMesh(scene, *scene.mMeshes[node.mMeshes[i]], transform);
    if (!part.indices.empty()) data.parts.push_back(std::move(part));
  }
  for (unsigned i = 0; i < node.mNumChildren; ++i) CollectParts(scene, *node.mChildren[i], transform, data);
}

}  // namespace

std::shared_ptr<const MeshData> AssimpMeshLoader::Load(const std::string& path) {
  const std::optional<FileVersion> version = RegularFileVersion(path);
  if (const auto kept = kept_.find(path); kept != kept_.end()) {
    if (version && kept->second.version == *version) return kept->second.mesh;
    kept_.erase(kept);
  }
  std::shared_ptr<const MeshData> mesh = Read(path);
  if (version) kept_[path] = {*version, mesh};
  return mesh;
}

std::shared_ptr<const MeshData> AssimpMeshLoader::Read(const std::string& path) {
  Assimp::Importer importer;
  auto* files = new DataFileSystem;  // the importer owns it
  importer.SetIOHandler(files);
  const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_GenSmoothNormals |
                                                     aiProcess_JoinIdenticalVertices | aiProcess_SortByPType |
                                                     aiProcess_ValidateDataStructure);
  if (scene == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0 || scene->mRootNode == nullptr) {
    // The system's reason where the file cannot even be looked at (missing,
    // or in a folder without permission), rather than the importer's bare
    // "unable to open".
    struct stat info {};
    const bool unreachable = ::stat(path.c_str(), &info) != 0;
    const std::string why = !files->refusal.empty() ? files->refusal
                            : unreachable          ? "cannot read " + path + ": " + std::strerror(errno)
                                                   : importer.GetErrorString();
    throw std::runtime_error("cannot load model " + path + ": " + why);
  }
  // The importer's 3DS reader makes a root node of its own whose transform
  // turns the file's z-up axes to y up and applies the file's master scale.
  // The game places its models in the file's own axes, so only the node
  // transforms below the root apply.
  auto data = std::make_shared<MeshData>();
  for (unsigned i = 0; i < scene->mRootNode->mNumChildren; ++i) {
    CollectParts(*scene, *scene->mRootNode->mChildren[i], aiMatrix4x4(), *data);
  }
  for (unsigned i = 0; i < scene->mRootNode->mNumMeshes; ++i) {
    MeshPart part = ConvertMesh(*scene, *scene->mMeshes[scene->mRootNode->mMeshes[i]], aiMatrix4x4());
    if (!part.indices.empty()) data->parts.push_back(std::move(part));
  }
  if (data->parts.empty()) throw std::runtime_error("model " + path + " holds no mesh");
  return data;
}

}  // namespace zv
