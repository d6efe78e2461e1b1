// The scene layer: a tree of nodes with transforms.
// Parents own their children. Node kinds add the properties the renderer
// needs (planes, sprites, meshes, proxies, lights, cameras and
// the HUD objects placed in window pixels).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/matrix.h"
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
  const Vector4& Position() const { return position_; }
  // Stores x, y, z and forces w to 1.
  void SetPosition(const Vector4& p) { SetPosition(p.x, p.y, p.z); }
  void SetPosition(float x, float y, float z);
  void SetPositionCoordinate(int i, float v);
  const Vector4& Direction() const { return direction_; }
  // Normalises the direction (a zero vector becomes (0, 0, 1)) and re-derives
  // up at right angles to it, keeping it as close as possible to the old up.
  void SetDirection(const Vector4& d);
  const Vector4& Up() const { return up_; }
  void SetUp(const Vector4& u);
  const Vector4& Scale() const { return scale_; }
  void SetScale(float x, float y, float z);
  void SetScaleCoordinate(int i, float v);
  // Stores the transform exactly as given (a restored snapshot's); direction
  // and up must be unit vectors at right angles, as the node held them.
  void SetTransform(const Vector4& position, const Vector4& direction, const Vector4& up, const Vector4& scale);

  // Turns about the node's own direction (Roll), right axis (Pitch) or up
  // axis (Turn), in degrees. For Roll a vector (x, y, z) about direction
  // (0, 1, 0) becomes (x cos a - z sin a, y, x sin a + z cos a).
  void Roll(float degrees);
  void Pitch(float degrees);
  void Turn(float degrees);
  // Moves the node the given distance along its direction.
  void Move(float distance);

  Matrix4 LocalMatrix() const;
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
  Vector4 position_{0, 0, 0, 1};
  Vector4 direction_{0, 0, 1, 0};
  Vector4 up_{0, 1, 0, 0};
  Vector4 scale_{1, 1, 1, 0};
  // The absolute matrix is cached and recomputed after this node or one of
  // its ancestors changed its transform.
  mutable Matrix4 absolute_;
  mutable bool absolute_dirty_ = true;
  void TransformChanged();
  // Out of the parent's child list; the caller owns the node from then on.
  std::unique_ptr<Node> Detach();
};

}  // namespace zv
