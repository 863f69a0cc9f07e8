#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
//
// Axes follow the classic game-engine convention: +X right, +Y up, +Z forward. Rotations are glm
// quaternions and behave numerically as in that convention (a positive yaw turns +Z toward +X,
// a positive pitch tilts +Z toward -Y). Views must therefore use a left-handed camera
// (glm::lookAtLH / perspectiveLH) for "right" to appear on the right of the screen.
// Euler angles are degrees, applied Z first, then X, then Y (roll, pitch, yaw).
//
// Every change bumps a stamp from one process-wide counter: WorldChangeStamp() grows whenever this
// transform or any ancestor moves, so physics can tell that a script moved an object.

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner_; }

    // World space.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const; // degrees, each in [0, 360)
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const; // world scale, ignoring the shear of rotated non-uniform parents
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // Parent space.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale);

    glm::vec3 Forward() const; // rotation * +Z
    glm::vec3 Right() const;   // rotation * +X
    glm::vec3 Up() const;      // rotation * +Y
    void SetForward(const glm::vec3& direction);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const; // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 TransformVector(const glm::vec3& local) const; // rotation and scale

    // Turns so that Forward() points at the target; Up() leans toward worldUp.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    void LookAt(const Transform& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    // Rotates by Euler degrees, about local axes (selfSpace) or world axes.
    void Rotate(const glm::vec3& eulerDegrees, bool selfSpace = true);
    void Rotate(const glm::vec3& axis, float degrees, bool selfSpace = true);
    void Translate(const glm::vec3& offset, bool selfSpace = true);

    // Hierarchy. A parent in another scene moves this object (and its children) into that scene.
    // Refuses (with a warning) to parent an object under itself or one of its descendants.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* GetParent() const { return parent_; }
    Transform& Root();
    std::size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const; // null when out of range
    // A direct child by name, or a path of names "Body/Arm/Hand". Null when missing.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform& ancestor) const; // true for itself too
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    std::uint64_t ChangeStamp() const { return stamp_; }
    std::uint64_t WorldChangeStamp() const;
    // Marks the transform as changed (used after editing several values at once by other means).
    void Touch();

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& rotation);

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    friend struct TreeBuilder;
    void DetachFromParentSilently();
    // Hands the object and its descendants over to another scene.
    static void MoveTree(GameObject& object, class Scene& from, class Scene& to);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_; // non-owning: objects are owned by their scene
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint64_t stamp_ = 0;
};

} // namespace engine
