#pragma once
// How a character walks, turns and jumps on the peer that owns it: the movement input (x sideways,
// y forward, each in [-1, 1]) and the view input (x pitch, y yaw, degrees) are turned into motion of
// the object's character controller every frame.
//
// - The body turns to the yaw only while moving; the view pivot always takes (-pitch, yaw, 0).
// - Ground speed is walkSpeed (runSpeed while isRunning) plus the armour's speed bonus.
// - The vertical speed grows by twice the physics gravity per second and is capped at one gravity
//   unit per second of falling.
// - A jump pressed in the air is remembered for 0.2 s and happens on landing.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class CharacterController;
class GameObject;
} // namespace engine

namespace game {

class CharacterLocomotion : public engine::Component {
public:
    static constexpr double kJumpBufferSeconds = 0.2;

    float walkSpeed = 5.0f;
    float runSpeed = 7.0f;
    float jumpSpeed = 7.5f;
    float armorSpeed = 0.0f;
    float minimumX = -85.0f; // pitch limits
    float maximumX = 85.0f;
    float minimumY = -360.0f; // yaw limits
    float maximumY = 360.0f;
    bool isRunning = false;
    engine::Handle<engine::GameObject> cameraParent; // the view pivot

    glm::vec2 movementInput{0.0f};
    glm::vec2 rotationInput{0.0f};

    // Runs Rotate and Move every frame; off on copies owned by other peers.
    bool driveEveryFrame = true;

    void Rotate();
    void Move();
    void Jump();
    void OnClickJump();

    bool IsGrounded() const;
    bool IsMoving() const { return m_isMoving; }
    float HorizontalSpeed() const { return m_horizontalSpeed; }
    float VerticalSpeed() const { return m_yMovement; }
    glm::vec3 HorizontalVelocity() const { return m_horizontalVelocity; }

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "CharacterLocomotion"; }

protected:
    void Update() override;

private:
    engine::CharacterController* Controller() const;

    float m_yMovement = 0.0f;
    float m_horizontalSpeed = 0.0f;
    bool m_isMoving = false;
    glm::vec3 m_horizontalVelocity{0.0f};
    double m_jumpDeadline = -1.0; // game time until which a buffered jump waits for the ground
};

} // namespace game
