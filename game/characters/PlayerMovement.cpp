// How the owner's character walks, turns and jumps (part of PlayerCharacterEntity).
//
// - The body turns to the yaw only while moving or aiming; the view pivot always takes
//   (-pitch, yaw, 0).
// - Ground speed is walkSpeed (runSpeed while isRunning) plus the armour's speed bonus.
// - The vertical speed grows by twice the physics gravity per second and is capped at one gravity
//   unit per second of falling; a head against a ceiling starts the fall at once.
// - With auto-jump on, pushing on against a low obstacle jumps it.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/characters/CharacterAnimation.h"
#include "game/characters/PlayerCharacterEntity.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

// The angle reduced modulo 360 (keeping its sign), then clamped.
float ReduceAndClamp(float angle, float minimum, float maximum) {
    return std::clamp(std::fmod(angle, 360.0f), minimum, maximum);
}

glm::quat FromEuler(float pitch, float yaw) {
    return glm::quat(glm::radians(glm::vec3(pitch, yaw, 0.0f)));
}

} // namespace

bool PlayerCharacterEntity::IsGrounded() const {
    const engine::CharacterController* controller = characterController.Get();
    return controller != nullptr && controller->IsEnabled() && controller->IsGrounded();
}

void PlayerCharacterEntity::Rotate() {
    if (isDead)
        return;
    _rotationInput.x = ReduceAndClamp(_rotationInput.x, minimumX, maximumX);
    _rotationInput.y = ReduceAndClamp(_rotationInput.y, minimumY, maximumY);
    if (isMoving || _isAim)
        GetGameObject().GetTransform().SetRotation(FromEuler(0.0f, _rotationInput.y));
    if (engine::GameObject* pivot = cameraParent.Get())
        pivot->GetTransform().SetRotation(FromEuler(-_rotationInput.x, _rotationInput.y));
    if (IsLocal())
        if (engine::Animator* body = animator.Get())
            body->SetFloat(CharacterAnimation::kSpineBlend,
                           CharacterAnimation::SpineBlendFor(_rotationInput.x));
}

void PlayerCharacterEntity::Move() {
    engine::CharacterController* controller = characterController.Get();
    engine::Animator* body = animator.Get();
    if (body != nullptr)
        body->SetBool(CharacterAnimation::kIsGrounded, IsGrounded());
    if (isDead) {
        if (body != nullptr)
            body->SetFloat(CharacterAnimation::kSpeed, 0.0f);
        return;
    }
    if (controller == nullptr || !controller->IsEnabled())
        return;
    const float dt = engine::Time::Get().DeltaTime();
    const float gravity = engine::Physics::Gravity().y;
    const float speed = (isRunning ? runSpeed : walkSpeed) + _armorSpeed;

    const glm::quat facing = GetGameObject().GetTransform().Rotation();
    _moveDirection = facing * glm::vec3(speed * _movementInput.x, 0.0f, speed * _movementInput.y);
    _moveDirection.y = _yMovement;

    _yMovement += dt * 2.0f * gravity;
    if (_yMovement <= gravity)
        _yMovement = gravity;

    if (glm::dot(_moveDirection, _moveDirection) <= 0.0f)
        return;

    _horizontalVelocity = glm::vec3(_moveDirection.x, 0.0f, _moveDirection.z);
    _horizontalSpeed = std::min(glm::length(_movementInput), 1.0f);
    isMoving = _horizontalSpeed > 0.0f;

    const glm::vec3 before = GetGameObject().GetTransform().Position();
    const std::uint32_t flags = controller->Move(_moveDirection * dt);
    if (!controller->IsGrounded() && (flags & engine::CharacterMotor::kAbove) != 0 && _yMovement > 0.0f)
        _yMovement = 0.0f; // head against a ceiling: start falling
    const glm::vec3 after = GetGameObject().GetTransform().Position();

    if (SettingsManager::GetAutoJump() && glm::dot(_movementInput, _movementInput) > 0.5f &&
        glm::length(glm::vec2(after.x - before.x, after.z - before.z)) < dt) {
        const engine::GameObject* probe = autoJumpPointTr.Get();
        const engine::Transform& from =
            probe != nullptr ? probe->GetTransform() : GetGameObject().GetTransform();
        if (!engine::Physics::Raycast(from.Position(), GetGameObject().GetTransform().Forward(), 1.0f,
                                      engine::Layers::Bit(engine::Layers::kDefault),
                                      engine::QueryTriggerInteraction::Ignore))
            OnClickJump();
    }
    if (body != nullptr)
        body->SetFloat(CharacterAnimation::kSpeed, speed * _horizontalSpeed);
}

void PlayerCharacterEntity::Jump() {
    if (!IsGrounded())
        return;
    _yMovement = jumpSpeed;
    if (engine::Animator* body = animator.Get())
        body->SetTrigger(CharacterAnimation::kJump);
}

} // namespace game
