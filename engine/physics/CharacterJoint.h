#pragma once
// Joins this object's Rigidbody to another one (or to the world) with a cone-twist joint: the
// rag-doll limb joint. The anchor and the twist axis are in this object's local space; the limbs
// swing up to swingLimit degrees off the axis and twist up to twistLimit degrees about it.
// When either body leaves the world (kinematic switches do not, removal does), the joint goes with
// it and is made again at the next fixed step once both bodies are back.

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

class Rigidbody;

class CharacterJoint : public Component {
public:
    // The object whose Rigidbody this one hangs from; an empty handle anchors it to the world.
    void SetConnectedBody(Handle<GameObject> body);
    Handle<GameObject> ConnectedBody() const { return connected_; }
    void SetAnchor(glm::vec3 anchor);
    glm::vec3 Anchor() const { return anchor_; }
    void SetAxis(glm::vec3 axis);
    glm::vec3 Axis() const { return axis_; }
    void SetLimits(float swingDegrees, float twistDegrees);
    float SwingLimit() const { return swingLimit_; }
    float TwistLimit() const { return twistLimit_; }
    bool IsConnected() const;

    void DeclareFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void Connect();
    void Disconnect();

    Handle<GameObject> connected_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    float swingLimit_ = 40.0f;
    float twistLimit_ = 20.0f;
    std::uint64_t serial_ = 0;
    PhysicsWorld::Id id_ = PhysicsWorld::kNone;
};

} // namespace engine
