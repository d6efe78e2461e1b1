#include "platform/assimp_mesh_loader.h"

#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <stdexcept>

namespace zv {
namespace {

MeshPart ConvertMesh(const aiScene& scene, const aiMesh& mesh, const aiMatrix4x4& transform) {
  MeshPart part;
  if (mesh.mMaterialIndex < scene.mNumMaterials) {
    const aiMaterial& material = *scene.mMaterials[mesh.mMaterialIndex];
    aiString text;
    if (material.Get(AI_MATKEY_NAME, text) == AI_SUCCESS) part.material_name = text.C_Str();
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &text) == AI_SUCCESS) part.texture_file = text.C_Str();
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
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_GenSmoothNormals |
                                                     aiProcess_JoinIdenticalVertices | aiProcess_SortByPType |
                                                     aiProcess_ValidateDataStructure);
  if (scene == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0 || scene->mRootNode == nullptr) {
    throw std::runtime_error("cannot load model " + path + ": " + importer.GetErrorString());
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
