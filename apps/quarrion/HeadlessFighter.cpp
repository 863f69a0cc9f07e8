/*
 * Fights for the local player through scripted mouse and keys. Each Step picks the nearest living
 * enemy, turns the view toward its chest, fires once the aim is close and the line is free, and
 * walks forward while the enemy is hidden or far. Inputs are scheduled for the next frame, and
 * what is held down is remembered between calls, so Step can run every frame and send only
 * changes. When there is nobody to fight or no way to, everything is let go.
 */
#include "apps/quarrion/HeadlessFighter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Physics.h"
#include "game/characters/LocalPlayerInput.h"
#include "game/characters/LookInput.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/session/MatchHud.h"
#include "game/session/RoomPlayersManager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace quarrion {
namespace {

using When = engine::ScriptedInputSource::When;

// Brings an angle into the range above -180 up to 180, so that a turn takes the short way round:
// from a view of -170 to a yaw of 170 the difference is 340, which becomes -20.
float Wrapped(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f)
        degrees -= 360.0f;
    if (degrees <= -180.0f)
        degrees += 360.0f;
    return degrees;
}

When NextFrame() {
    return When::AtFrame(engine::Time::Get().FrameCount() + 1);
}

} // namespace

// Takes the wanted state and sends a press or release only where it differs from the remembered
// one. Fire and walk must change through here alone, or the flags would no longer match what the
// script holds down.
void HeadlessFighter::Hold(engine::ScriptedInputSource& script, bool fire, bool walk) {
    if (fire != m_firing) {
        if (fire)
            script.PressMouseButton(NextFrame(), engine::MouseButton::Left);
        else
            script.ReleaseMouseButton(NextFrame(), engine::MouseButton::Left);
        m_firing = fire;
    }
    if (walk != m_walking) {
        if (walk)
            script.PressKey(NextFrame(), engine::Key::W);
        else
            script.ReleaseKey(NextFrame(), engine::Key::W);
        m_walking = walk;
    }
}

void HeadlessFighter::Release(engine::ScriptedInputSource& script) {
    Hold(script, false, false);
    m_target = {};
}

void HeadlessFighter::Step(engine::ScriptedInputSource& script) {
    game::MatchHud* hud = game::MatchHud::Current();
    game::PlayerCharacterEntity* me = hud != nullptr ? hud->Character() : nullptr;
    game::RoomPlayersManager* roster = game::RoomPlayersManager::Existing();
    // The order matters: a character implies a HUD, so IsPanelOpen is reached only with both
    // present. Releasing here keeps a button from staying down through death or an open panel.
    if (me == nullptr || roster == nullptr || me->isDead || hud->IsPanelOpen() ||
        me->CameraParent() == nullptr) {
        Release(script);
        return;
    }
    const glm::vec3 eye = me->CameraParent()->GetTransform().Position();

    // The nearest living enemy.
    game::BaseCharacterEntity* target = nullptr;
    // Starts at the largest float so that the first enemy found is taken; at equal distance the
    // earlier one in the roster stays.
    float nearest = std::numeric_limits<float>::max();
    for (const auto& entry : roster->players) {
        game::BaseCharacterEntity* other = entry.baseEntity.Get();
        if (other == nullptr || other == me || other->isDead || roster->IsAllyToMe(other))
            continue;
        const float distance = glm::distance(other->GetGameObject().GetTransform().Position(), eye);
        if (distance < nearest) {
            nearest = distance;
            target = other;
        }
    }
    if (target == nullptr) {
        Release(script);
        return;
    }
    m_target = target->GetHandleAs<game::BaseCharacterEntity>();

    const glm::vec3 chest = target->GetGameObject().GetTransform().Position() +
                            glm::vec3(0.0f, game::PlayerCharacterEntity::kChestHeight, 0.0f);
    const glm::vec3 toward = chest - eye;
    // Yaw is measured from +z toward +x: an enemy along +z is at 0 degrees, one along +x at 90.
    // Pitch is positive for a chest above the eye. In the view, x holds the pitch and y the yaw.
    const float yaw = glm::degrees(std::atan2(toward.x, toward.z));
    const float pitch = glm::degrees(std::atan2(toward.y, glm::length(glm::vec2(toward.x, toward.z))));
    const glm::vec2 view = me->RotationInput();
    const float yawError = Wrapped(yaw - view.y);
    const float pitchError = pitch - view.x;

    // The mouse: the player's own look settings turn pixels into degrees (sensitivity and invert),
    // so a pixel right and a pixel down are measured through them.
    const auto* input = me->GetGameObject().GetComponent<game::LocalPlayerInput>();
    const float degreesPerPixel = input != nullptr ? input->MouseDegreesPerPixel() : 0.15f;
    // One pixel is sent through the same conversion, so its sign carries an inverted axis and the
    // division below cancels it.
    const float yawPerPixel = game::LookInput::FromMouse({1.0f, 0.0f}, degreesPerPixel).y;
    const float pitchPerPixel = game::LookInput::FromMouse({0.0f, 1.0f}, degreesPerPixel).x;
    // A large turn is spread over several frames, each taking at most the limit.
    const float turnYaw = std::clamp(yawError, -kMaxTurnPerFrame, kMaxTurnPerFrame);
    const float turnPitch = std::clamp(pitchError, -kMaxTurnPerFrame, kMaxTurnPerFrame);
    // Tiny errors are left alone, and a pixel that turns almost nothing would make the division
    // blow up. At 0.15 degrees per pixel, a turn of 3 degrees takes 20 pixels.
    if ((std::abs(turnYaw) > 0.05f || std::abs(turnPitch) > 0.05f) && std::abs(yawPerPixel) > 1e-6f &&
        std::abs(pitchPerPixel) > 1e-6f)
        script.MoveMouse(NextFrame(), {turnYaw / yawPerPixel, turnPitch / pitchPerPixel});

    // In view: nothing solid between the eyes and the chest.
    const float distance = glm::length(toward);
    // The first test keeps the division away from zero. The ray ends half a unit before the chest,
    // so something right at the target does not count as in the way.
    const bool inView =
        distance > 0.01f && !engine::Physics::Raycast(eye, toward / distance, distance - 0.5f,
                                                      engine::Layers::Bit(engine::Layers::kDefault),
                                                      engine::QueryTriggerInteraction::Ignore);
    // These are the full errors from before the turn just sent, so firing waits until a Step finds
    // the view already close.
    const bool onTarget = std::abs(yawError) < kOnTargetDegrees && std::abs(pitchError) < kOnTargetDegrees;
    // Walking does not wait for the aim: while the view still turns, the player moves along
    // wherever it points.
    Hold(script, inView && onTarget, !inView || distance > kCloseEnough);
}

} // namespace quarrion
