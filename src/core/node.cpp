#include "core/node.h"

#include <numbers>

#include "core/trigonometry.h"

namespace zv {
namespace {

// Rotates v about the unit axis k by the angle whose cosine and sine are
// given (right-handed), keeping w.
Vector4 Rotate(const Vector4& v, const Vector4& k, float c, float s) {
  const Vector4 kxv = Cross3(k, v);
  const float kv = Dot3(k, v) * (1.0f - c);
  return {v.x * c + kxv.x * s + k.x * kv, v.y * c + kxv.y * s + k.y * kv, v.z * c + kxv.z * s + k.z * kv, v.w};
}

// Cosine and sine of an angle in degrees, turned the scene layer's way (a
// positive angle is clockwise seen from the tip of the axis).
void TurnAngle(float degrees, float& c, float& s) {
  const CosineSine turn = CosineAndSine(static_cast<double>(degrees) * (std::numbers::pi / 180.0));
  c = static_cast<float>(turn.cosine);
  s = static_cast<float>(-turn.sine);
}

// Direction x up, or, when the two are (nearly) parallel, the z or x axis
// crossed with up: the side axis from which the other vector is rebuilt.
Vector4 SideOf(const Vector4& direction, const Vector4& up) {
  Vector4 side = Cross3(direction, up);
  if (Length3(side) < 0.00001f) {
    side = Cross3({0, 0, 1, 0}, up);
    if (Length3(side) < 0.00001f) side = Cross3({1, 0, 0, 0}, up);
  }
  return side;
}

}  // namespace

Node::Node(NodeKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
Node::~Node() = default;

Node* Node::Adopt(std::unique_ptr<Node> child) {
  child->parent_ = this;
  child->TransformChanged();
  children_.push_back(std::move(child));
  return children_.back().get();
}

std::unique_ptr<Node> Node::Detach() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == this) {
      std::unique_ptr<Node> self = std::move(*it);
      siblings.erase(it);
      parent_ = nullptr;
      return self;
    }
  }
  return nullptr;
}

void Node::DestroyChild(Node& child) {
  if (child.parent_ == this) child.Detach();
}

void Node::MoveTo(Node& new_parent) {
  if (parent_ == &new_parent || parent_ == nullptr) return;
  if (std::unique_ptr<Node> self = Detach()) new_parent.Adopt(std::move(self));
}

void Node::TransformChanged() {
  if (absolute_dirty_ && children_.empty()) return;
  absolute_dirty_ = true;
  for (auto& c : children_) c->TransformChanged();
}

void Node::SetPosition(float x, float y, float z) {
  position_ = {x, y, z, 1.0f};
  TransformChanged();
}

void Node::SetScale(float x, float y, float z) {
  scale_ = {x, y, z, 0.0f};
  TransformChanged();
}

void Node::SetPositionCoordinate(int i, float v) {
  (i == 0 ? position_.x : i == 1 ? position_.y : position_.z) = v;
  TransformChanged();
}

void Node::SetScaleCoordinate(int i, float v) {
  (i == 0 ? scale_.x : i == 1 ? scale_.y : scale_.z) = v;
  TransformChanged();
}

void Node::SetTransform(const Vector4& position, const Vector4& direction, const Vector4& up,
                        const Vector4& scale) {
  position_ = position;
  direction_ = direction;
  up_ = up;
  scale_ = scale;
  TransformChanged();
}

void Node::SetDirection(const Vector4& d) {
  direction_ = UnitDirection(d);
  up_ = Normalized3(Cross3(SideOf(direction_, up_), direction_));
  TransformChanged();
}

void Node::SetUp(const Vector4& u) {
  up_ = Normalized3(u);
  if (up_.x == 0 && up_.y == 0 && up_.z == 0) up_ = {0, 1, 0, 0};
  direction_ = Normalized3(Cross3(up_, SideOf(direction_, up_)));
  TransformChanged();
}

void Node::Roll(float degrees) {
  float c, s;
  TurnAngle(degrees, c, s);
  up_ = Rotate(up_, direction_, c, s);
  TransformChanged();
}

void Node::Pitch(float degrees) {
  float c, s;
  TurnAngle(degrees, c, s);
  const Vector4 right = Normalized3(Cross3(up_, direction_));
  direction_ = Rotate(direction_, right, c, s);
  up_ = Rotate(up_, right, c, s);
  TransformChanged();
}

void Node::Turn(float degrees) {
  float c, s;
  TurnAngle(degrees, c, s);
  direction_ = Rotate(direction_, up_, c, s);
  TransformChanged();
}

void Node::Move(float distance) {
  position_ = position_ + direction_ * distance;
  TransformChanged();
}

Matrix4 Node::LocalMatrix() const {
  Matrix4 m;
  m.col[0] = Cross3(up_, direction_) * scale_.x;
  m.col[1] = up_ * scale_.y;
  m.col[2] = direction_ * scale_.z;
  m.col[0].w = m.col[1].w = m.col[2].w = 0;
  m.col[3] = position_;
  return m;
}

Matrix4 Node::AbsoluteMatrix() const {
  if (absolute_dirty_) {
    absolute_ = parent_ ? parent_->AbsoluteMatrix() * LocalMatrix() : LocalMatrix();
    absolute_dirty_ = false;
  }
  return absolute_;
}

Vector4 Node::AbsolutePosition() const {
  Vector4 p = AbsoluteMatrix().col[3];
  p.w = 1;
  return p;
}

Vector4 Node::AbsoluteDirection() const { return Normalized3(AbsoluteMatrix().col[2]); }
Vector4 Node::AbsoluteUp() const { return Normalized3(AbsoluteMatrix().col[1]); }
Vector4 Node::AbsoluteRight() const { return Normalized3(AbsoluteMatrix().col[0]); }
Vector4 Node::AbsoluteLeft() const { return -Normalized3(AbsoluteMatrix().col[0]); }

}  // namespace zv
