// The scene layer: a tree of nodes with transforms.
// Parents own their children. Node kinds add the properties the renderer
// needs (planes, sprites, meshes, proxies, lights, cameras and
// the HUD objects placed in window pixels).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "core/pose.h"
#include "core/vector.h"

namespace zv {

enum class NodeKind {
  Dummy, Plane, Sprite, FreeForm, FreeFormProxy, Light, Camera, HudSprite, HudText, GameMenu
};

class Node {
 public:
  explicit Node(NodeKind kind, std::string name = {});
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  NodeKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }

  // Children, first to last. A new child goes to the end of the list.
  Node* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(children_.size()); }
  Node* Child(int i) const { return children_[static_cast<size_t>(i)].get(); }
  template <class T>
  T* AddNewChild(std::string name = {}) {
    auto child = std::make_unique<T>(std::move(name));
    T* raw = child.get();
    Adopt(std::move(child));
    return raw;
  }
  Node* Adopt(std::unique_ptr<Node> child);
  // Moves this node to the end of another parent's child list (nothing
  // happens when it is already that parent's child).
  void MoveTo(Node& new_parent);
  // Takes a child (and its children) out of the scene and destroys it.
  // Nothing happens when it is not this node's child.
  void DestroyChild(Node& child);

  // Local transform, relative to the parent.
  const Pose& GetPose() const { return pose_; }
  // Stores the pose exactly as given (a record's or a restored snapshot's);
  // direction and up must be unit vectors at right angles.
  void SetPose(const Pose& pose);
  const Vector4& Position() const { return pose_.position; }
  // Stores x, y, z and forces w to 1.
  void SetPosition(const Vector4& p) { SetPosition(p.x, p.y, p.z); }
  void SetPosition(float x, float y, float z);
  void SetPositionCoordinate(int i, float v);
  const Vector4& Direction() const { return pose_.direction; }
  // As Pose::SetDirection and Pose::SetUp.
  void SetDirection(const Vector4& d);
  const Vector4& Up() const { return pose_.up; }
  void SetUp(const Vector4& u);
  const Vector4& Scale() const { return pose_.scale; }
  void SetScale(float x, float y, float z);
  void SetScaleCoordinate(int i, float v);

  // As Pose::Roll, Pitch, Turn and Move.
  void Roll(float degrees);
  void Pitch(float degrees);
  void Turn(float degrees);
  void Move(float distance);

  Matrix4 LocalMatrix() const { return pose_.LocalMatrix(); }
  Matrix4 AbsoluteMatrix() const;
  Vector4 AbsolutePosition() const;
  Vector4 AbsoluteDirection() const;
  Vector4 AbsoluteUp() const;
  // Direction x Up in world axes: the nose of a ship.
  Vector4 AbsoluteLeft() const;
  Vector4 AbsoluteRight() const;
  float DistanceTo(const Node& other) const { return Distance3(AbsolutePosition(), other.AbsolutePosition()); }
  float DistanceTo(const Vector4& point) const { return Distance3(AbsolutePosition(), point); }

  bool visible = true;

 private:
  NodeKind kind_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  Pose pose_;
  // The absolute matrix is cached and recomputed after this node or one of
  // its ancestors changed its transform.
  mutable Matrix4 absolute_;
  mutable bool absolute_dirty_ = true;
  void TransformChanged();
  // Out of the parent's child list; the caller owns the node from then on.
  std::unique_ptr<Node> Detach();
};

}  // namespace zv
