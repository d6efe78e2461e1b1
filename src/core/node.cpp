/*
 * Keeps the node tree and its cached absolute matrices. Changes to a pose or parent only mark the
 * node and its descendants stale; the matrix is rebuilt when AbsoluteMatrix is next asked for. The
 * absolute vectors are read from that matrix's columns, so they follow each change without further
 * calls.
 */
#include "core/node.h"

namespace zv {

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
      // Ownership must leave the slot before erase, which would otherwise destroy this node.
      std::unique_ptr<Node> self = std::move(*it);
      siblings.erase(it);
      parent_ = nullptr;
      return self;
    }
  }
  return nullptr;
}

void Node::DestroyChild(Node& child) {
  // The returned owner is dropped at once, which destroys the child with its subtree.
  if (child.parent_ == this) child.Detach();
}

void Node::MoveTo(Node& new_parent) {
  // A node without a parent stays put, as no child list holds its owning pointer.
  if (parent_ == &new_parent || parent_ == nullptr) return;
  if (std::unique_ptr<Node> self = Detach()) new_parent.Adopt(std::move(self));
}

void Node::TransformChanged() {
  // Only a stale leaf can stop here; a node with children passes the mark on even when already
  // stale.
  if (absolute_dirty_ && children_.empty()) return;
  absolute_dirty_ = true;
  for (auto& c : children_) c->TransformChanged();
}

void Node::SetPosition(float x, float y, float z) {
  pose_.position = {x, y, z, 1.0f};
  TransformChanged();
}

void Node::SetScale(float x, float y, float z) {
  pose_.scale = {x, y, z, 0.0f};
  TransformChanged();
}

// Index 0 is x, 1 is y and anything else z; w is left alone.
void Node::SetPositionCoordinate(int i, float v) {
  (i == 0 ? pose_.position.x : i == 1 ? pose_.position.y : pose_.position.z) = v;
  TransformChanged();
}

void Node::SetScaleCoordinate(int i, float v) {
  (i == 0 ? pose_.scale.x : i == 1 ? pose_.scale.y : pose_.scale.z) = v;
  TransformChanged();
}

void Node::SetPose(const Pose& pose) {
  pose_ = pose;
  TransformChanged();
}

void Node::SetDirection(const Vector4& d) {
  pose_.SetDirection(d);
  TransformChanged();
}

void Node::SetUp(const Vector4& u) {
  pose_.SetUp(u);
  TransformChanged();
}

void Node::Roll(float degrees) {
  pose_.Roll(degrees);
  TransformChanged();
}

void Node::Pitch(float degrees) {
  pose_.Pitch(degrees);
  TransformChanged();
}

void Node::Turn(float degrees) {
  pose_.Turn(degrees);
  TransformChanged();
}

void Node::Move(float distance) {
  pose_.Move(distance);
  TransformChanged();
}

Matrix4 Node::AbsoluteMatrix() const {
  if (absolute_dirty_) {
    // Recurses toward the root, refreshing stale ancestors on the way. The local matrix applies
    // first: under a parent that only shifts by (10, 0, 0), a child at (1, 0, 0) ends at (11, 0,
    // 0).
    absolute_ = parent_ ? parent_->AbsoluteMatrix() * pose_.LocalMatrix() : pose_.LocalMatrix();
    absolute_dirty_ = false;
  }
  return absolute_;
}

Vector4 Node::AbsolutePosition() const {
  Vector4 p = AbsoluteMatrix().col[3];
  p.w = 1;
  return p;
}

// Normalizing takes out the scale that the columns carry.
Vector4 Node::AbsoluteDirection() const { return Normalized3(AbsoluteMatrix().col[2]); }
Vector4 Node::AbsoluteUp() const { return Normalized3(AbsoluteMatrix().col[1]); }
Vector4 Node::AbsoluteRight() const { return Normalized3(AbsoluteMatrix().col[0]); }
// Direction x Up is z x y = -x, hence the negated first column.
Vector4 Node::AbsoluteLeft() const { return -Normalized3(AbsoluteMatrix().col[0]); }

}  // namespace zv
