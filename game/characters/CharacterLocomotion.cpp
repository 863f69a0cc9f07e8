/*
 * Turns the movement and view inputs into rotations and into one controller move per frame. Update
 * runs Rotate before Move, so Rotate sees the m_isMoving left by the previous Move. The vertical
 * speed lives in m_yMovement between frames: Jump sets it, and Move spends it and then pulls it
 * down.
 */
#include "game/characters/CharacterLocomotion.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

// The angle reduced modulo 360 (keeping its sign), then clamped.
float ReduceAndClamp(float angle, float minimum, float maximum) {
    // With yaw limits of ±360, 370 becomes 10 and -370 becomes -10; with pitch limits of ±85, 100
    // becomes 85.
    return std::clamp(std::fmod(angle, 360.0f), minimum, maximum);
}

glm::quat FromEuler(float pitch, float yaw) {
    return glm::quat(glm::radians(glm::vec3(pitch, yaw, 0.0f)));
}

// Signed, so negative means down. The constant serves when no physics system exists.
float Gravity() {
    if (auto* physics = engine::PhysicsSystem::Current())
        return physics->World().Gravity().y;
    return -9.81f;
}

} // namespace

engine::CharacterController* CharacterLocomotion::Controller() const {
    return GetGameObject().GetComponent<engine::CharacterController>();
}

bool CharacterLocomotion::IsGrounded() const {
    const auto* controller = Controller();
    return controller != nullptr && controller->IsGrounded();
}

void CharacterLocomotion::Update() {
    if (!driveEveryFrame)
        return;
    Rotate();
    Move();
}

void CharacterLocomotion::Rotate() {
    rotationInput.x = ReduceAndClamp(rotationInput.x, minimumX, maximumX);
    rotationInput.y = ReduceAndClamp(rotationInput.y, minimumY, maximumY);
    if (m_isMoving)
        GetTransform().SetRotation(FromEuler(0.0f, rotationInput.y));
    // The pitch is negated so that a positive input tilts the view up from +Z.
    if (auto* pivot = cameraParent.Get())
        pivot->GetTransform().SetRotation(FromEuler(-rotationInput.x, rotationInput.y));
}

void CharacterLocomotion::Move() {
    auto* controller = Controller();
    if (controller == nullptr || !controller->IsEnabled())
        return;
    const float dt = engine::Time::Get().DeltaTime();
    const float gravity = Gravity();
    const float speed = (isRunning ? runSpeed : walkSpeed) + armorSpeed;

    // The heading comes from the input, not from the body's transform, so it is right even before
    // the body has turned. At yaw 90, input (0, 1) and speed 5 give (5, 0, 0).
    const glm::quat body = FromEuler(0.0f, rotationInput.y);
    glm::vec3 direction = body * glm::vec3(speed * movementInput.x, 0.0f, speed * movementInput.y);
    direction.y = m_yMovement;

    // This frame still moves with the speed from before this step, so a jump starts at the full
    // jumpSpeed. At 0.02 s and -9.81, 7.5 then becomes 7.11. Nothing resets the value on the
    // ground, so the controller keeps being pressed down.
    m_yMovement += dt * 2.0f * gravity;
    if (m_yMovement <= gravity)
        m_yMovement = gravity;

    // Gravity was added above, so a character at rest in the air starts to fall on the next call.
    if (glm::dot(direction, direction) <= 0.0f)
        return;

    m_horizontalVelocity = glm::vec3(direction.x, 0.0f, direction.z);
    // This is a share of full input from 0 to 1, not metres per second; input (1, 1) counts as 1.
    m_horizontalSpeed = std::min(glm::length(movementInput), 1.0f);
    m_isMoving = m_horizontalSpeed > 0.0f;

    controller->Move(direction * dt);
    if (controller->IsGrounded()) {
        if (m_jumpDeadline >= 0.0) {
            const bool inTime = engine::Time::Get().CurrentTime() <= m_jumpDeadline;
            // The deadline is cleared whether or not the jump happens, so a late press is not kept
            // for another landing. Pressed at 10.0, it still counts on landing at 10.15 but not at
            // 10.25. The new speed takes effect in the next Move.
            m_jumpDeadline = -1.0;
            if (inTime)
                Jump();
        }
    } else if ((controller->CollisionFlags() & engine::CharacterMotor::kAbove) != 0 && m_yMovement > 0.0f) {
        m_yMovement = 0.0f; // head against a ceiling: start falling
    }
}

void CharacterLocomotion::Jump() {
    if (IsGrounded())
        m_yMovement = jumpSpeed;
}

void CharacterLocomotion::OnClickJump() {
    if (IsGrounded()) {
        // A jump from the ground cancels an older buffered press, which would otherwise fire a
        // second jump on landing.
        m_jumpDeadline = -1.0;
        Jump();
        return;
    }
    m_jumpDeadline = engine::Time::Get().CurrentTime() + kJumpBufferSeconds;
}

void CharacterLocomotion::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("walkSpeed", walkSpeed);
    visitor.Field("runSpeed", runSpeed);
    visitor.Field("jumpSpeed", jumpSpeed);
    visitor.Field("minimumX", minimumX);
    visitor.Field("maximumX", maximumX);
    visitor.Field("minimumY", minimumY);
    visitor.Field("maximumY", maximumY);
    visitor.Field("cameraParent", cameraParent);
}

QUARRION_REGISTER_COMPONENT(CharacterLocomotion);

} // namespace game
