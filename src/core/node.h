// The scene layer: a tree of nodes with transforms, per-frame handlers and
// sound emitters. Parents own their children. Node kinds add the properties
// the renderer needs (planes, sprites, meshes, proxies, lights, cameras and
// the HUD objects placed in window pixels).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "core/vector.h"

namespace zv {

struct Sample;
class Node;

// A per-frame handler: a plain function and its context, so attaching and
// detaching one never allocates.
struct ProgressHandler {
  void (*fn)(void* context, Node& sender, double delta_time, double new_time) = nullptr;
  void* context = nullptr;

  explicit operator bool() const { return fn != nullptr; }
  void operator()(Node& sender, double dt, double t) const { fn(context, sender, dt, t); }
  bool operator==(const ProgressHandler&) const = default;
};

// Binds a member function of a context object as a handler.
template <class T, void (T::*Method)(Node&, double, double)>
ProgressHandler BindProgress(T* object) {
  return {[](void* c, Node& s, double dt, double t) { (static_cast<T*>(c)->*Method)(s, dt, t); }, object};
}

// A one-shot sound attached to a node; released once its sample has played
// for its whole length of frame time.
struct SoundEmitter {
  const Sample* sample = nullptr;
  float min_distance = 0;
  float max_distance = 0;
  double remaining = 0;
};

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

  // Local transform, relative to the parent.
  const TVector4f& Position() const { return position_; }
  // Stores x, y, z and forces w to 1.
  void SetPosition(const TVector4f& p) { SetPosition(p.x, p.y, p.z); }
  void SetPosition(float x, float y, float z);
  void SetPositionCoordinate(int i, float v);
  const TVector4f& Direction() const { return direction_; }
  // Normalises the direction (a zero vector becomes (0, 0, 1)) and re-derives
  // up at right angles to it, keeping it as close as possible to the old up.
  void SetDirection(const TVector4f& d);
  const TVector4f& Up() const { return up_; }
  void SetUp(const TVector4f& u);
  const TVector4f& Scale() const { return scale_; }
  void SetScale(float x, float y, float z);
  void SetScaleCoordinate(int i, float v);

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
  TVector4f AbsolutePosition() const;
  TVector4f AbsoluteDirection() const;
  TVector4f AbsoluteUp() const;
  // Direction x Up in world axes: the nose of a ship.
  TVector4f AbsoluteLeft() const;
  TVector4f AbsoluteRight() const;
  float DistanceTo(const Node& other) const { return Distance3(AbsolutePosition(), other.AbsolutePosition()); }
  float DistanceTo(const TVector4f& point) const { return Distance3(AbsolutePosition(), point); }

  bool visible = true;
  int Tag = 0;
  float TagFloat = 0;
  ProgressHandler OnProgress;
  std::vector<SoundEmitter> emitters;

 private:
  NodeKind kind_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  TVector4f position_{0, 0, 0, 1};
  TVector4f direction_{0, 0, 1, 0};
  TVector4f up_{0, 1, 0, 0};
  TVector4f scale_{1, 1, 1, 0};
  // The absolute matrix is cached and recomputed after this node or one of
  // its ancestors changed its transform.
  mutable Matrix4 absolute_;
  mutable bool absolute_dirty_ = true;
  void TransformChanged();
};

}  // namespace zv
