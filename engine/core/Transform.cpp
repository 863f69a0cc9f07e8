/*
 * Keeps each object's pose as local position, rotation and scale, and derives world values by
 * walking up the parent chain on demand; nothing is cached. World setters convert into the
 * parent's space and store local values, so children follow a moved parent without being updated.
 * Pose setters end in Touch(), which takes a new stamp from a shared counter. Reparenting goes
 * through SetParent, which keeps parent_ and the parent's children_ in step and moves the tree
 * between scenes if needed.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

std::uint64_t NextStamp() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// fmod keeps the sign, so -90 becomes 270. A tiny negative input can round up to 360 in the
// addition; values within 1e-4 of 360 become 0, which keeps the result below 360.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    if (d >= 360.0f - 1e-4f)
        d = 0.0f;
    return d;
}

} // namespace

void Transform::Touch() {
    stamp_ = NextStamp();
}

// The maximum works because all stamps come from one counter, so a later change has a larger
// number than any earlier one: child 5 under parent 9 gives 9. With a counter per object, a parent
// going from 1 to 2 would stay hidden behind the child's 5.
std::uint64_t Transform::WorldChangeStamp() const {
    std::uint64_t s = stamp_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_)
        s = std::max(s, p->stamp_);
    return s;
}

// Scale applies first, then rotation, then translation: with scale 2, yaw 90 and position (5, 0,
// 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 0, -2) and then (5, 0, -2).
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorld() const {
    return parent_ != nullptr ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::Position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& position) {
    // Under a parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as local (2, 0, 0).
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(position) : position;
    Touch();
}

glm::quat Transform::Rotation() const {
    return parent_ != nullptr ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    const glm::quat r = glm::normalize(rotation);
    // World rotation is parent * local, so the local part is inverse(parent) * world; normalizing
    // keeps rounding errors from building up.
    localRotation_ = parent_ != nullptr ? glm::normalize(glm::inverse(parent_->Rotation()) * r) : r;
    Touch();
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}
glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    return parent_ != nullptr ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    Touch();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    Touch();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    Touch();
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

void Transform::SetForward(const glm::vec3& direction) {
    LookAt(Position() + direction);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 0.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 forward = target - Position();
    const float length = glm::length(forward);
    // The negated test also returns on a NaN length.
    if (!(length > 1e-6f))
        return; // looking at itself: keep the rotation
    forward /= length;
    glm::vec3 up = worldUp;
    if (!(glm::length(up) > 1e-6f))
        up = {0.0f, 1.0f, 0.0f};
    glm::vec3 right = glm::cross(up, forward);
    // With forward (0, 1, 0), the cross product of +Z and forward is -X, which the sign flip turns
    // into +X; with (0, -1, 0) it is +X already. Looking straight up or down thus gives the same
    // right axis.
    if (glm::length(right) < 1e-5f) {
        // Looking straight along the up axis: any right-angle axis will do.
        right = glm::cross(std::abs(forward.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0), forward);
        if (forward.y > 0.0f)
            right = -right;
    }
    right = glm::normalize(right);
    // Forward and right are perpendicular unit vectors, so this needs no normalizing, and the
    // basis is a pure rotation as quat_cast requires.
    const glm::vec3 trueUp = glm::cross(forward, right);
    glm::mat3 basis(right, trueUp, forward); // columns: where +X, +Y, +Z go
    SetRotation(glm::quat_cast(basis));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) {
    LookAt(target.Position(), worldUp);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool selfSpace) {
    const glm::quat delta = EulerToQuat(eulerDegrees);
    // The right-hand factor acts first, so delta turns about the object's own axes here; in the
    // other branch it comes on the left and turns about the world axes.
    if (selfSpace)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * Rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, bool selfSpace) {
    if (!(glm::length(axis) > 1e-6f))
        return;
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (selfSpace)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * Rotation());
}

void Transform::Translate(const glm::vec3& offset, bool selfSpace) {
    // The offset is in world units even under a scaled parent: moving by 1 under scale 2 changes
    // the local position by 0.5.
    SetPosition(Position() + (selfSpace ? TransformDirection(offset) : offset));
}

// The product order must match the matrix that QuatToEuler takes apart.
glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    const glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// Pitch comes from asin and so lies within 90 degrees of level before wrapping; the angles may
// differ from those set while meaning the same rotation. For example, (100, 0, 0) reads back as
// (80, 180, 180). The clamp keeps rounding from pushing asin out of its domain, which would give
// NaN.
glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[column][row]; R = Ry * Rx * Rz.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, yaw and roll turn about the same axis and only their
        // combination is known. Roll stays 0 and yaw takes it all: (90, 30, 10) reads back as (90,
        // 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

// Empty and "." segments are skipped, so "/Body//Arm" equals "Body/Arm" and an empty path returns
// this transform. The first sibling with a matching name is taken, with no return to later ones of
// the same name.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (segment.empty() || segment == ".")
            continue;
        const Transform* next = nullptr;
        for (const Transform* child : current->children_)
            if (child->GetGameObject().GetName() == segment) {
                next = child;
                break;
            }
        if (next == nullptr)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

std::size_t Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<std::size_t>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (parent_ == nullptr)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The index counts after the removal: moving A to 1 in A, B, C gives B, A, C. Larger values
    // are cut to the end, which SetAsLastSibling relies on.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
    if (parent_ != nullptr)
        SetSiblingIndex(parent_->children_.size());
}

void Transform::DetachChildren() {
    // Each SetParent call removes the child from children_, which ends the loop.
    while (!children_.empty())
        children_.back()->SetParent(nullptr, true);
}

// Neither stamps nor refreshes activation; the caller must do both, as SetParent does at its end.
void Transform::DetachFromParentSilently() {
    if (parent_ == nullptr)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::MoveTree(GameObject& object, Scene& from, Scene& to) {
    // When Release returns nothing there is no ownership to pass on, but scene_ below is still
    // updated.
    if (auto owned = from.Release(object))
        to.Adopt(std::move(owned));
    object.scene_ = &to;
    for (Transform* child : object.GetTransform().children_)
        MoveTree(child->GetGameObject(), from, to);
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return true;
    // IsChildOf is true for the object itself too, so this also stops self-parenting. A cycle
    // would make every walk up the parents endless.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        log::Warning("core", "cannot parent '{}' under its own descendant '{}'", owner_->GetName(),
                     parent->GetGameObject().GetName());
        return false;
    }
    // Read before unlinking, since these values depend on the old parent.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    DetachFromParentSilently();
    if (parent != nullptr) {
        parent_ = parent;
        parent->children_.push_back(this);
        Scene* target = parent->GetGameObject().GetScene();
        Scene* current = owner_->GetScene();
        if (target != nullptr && current != nullptr && target != current)
            MoveTree(*owner_, *current, *target);
    }
    if (worldPositionStays) {
        // The local values are solved anew for the new parent: world scale 6 under a parent of
        // scale 2 becomes 3. A zero parent scale cannot be divided out, so that axis takes the
        // world scale.
        if (parent_ != nullptr) {
            localPosition_ = parent_->InverseTransformPoint(worldPosition);
            localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * worldRotation);
            const glm::vec3 parentScale = parent_->LossyScale();
            localScale_ = glm::vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                                    parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                                    parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z);
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    Touch();
    owner_->RefreshActivation();
    return true;
}

} // namespace engine
