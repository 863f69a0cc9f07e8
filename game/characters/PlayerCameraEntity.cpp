/*
 * Keeps the main camera at a small offset from the character's eyes and shortens that offset when
 * something blocks it. Bind parents the camera, then Init records the pivot, turns the configured
 * offset into a unit direction and resets the pose. LateUpdate does nothing until IsBound confirms
 * the recorded pivot; it then tries a sphere cast first and a line cast second. TurnSniperMode
 * changes which direction and reach the next LateUpdate uses.
 */
#include "game/characters/PlayerCameraEntity.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/session/MatchHud.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace game {

QUARRION_REGISTER_COMPONENT(PlayerCameraEntity)

namespace {

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void PlayerCameraEntity::Bind(engine::Transform& pivot) {
    engine::Transform& own = GetGameObject().GetTransform();
    // Parenting comes first because Init takes the pivot from the transform's current parent.
    own.SetParent(&pivot, false);
    Init();
}

// Turns false when the camera is moved under another parent or the pivot object is gone, which
// stops LateUpdate until Bind or Init runs again.
bool PlayerCameraEntity::IsBound() const {
    const engine::GameObject* pivot = _parent.Get();
    return pivot != nullptr && GetGameObject().GetTransform().GetParent() == &pivot->GetTransform();
}

void PlayerCameraEntity::Init() {
    engine::Transform& own = GetGameObject().GetTransform();
    engine::Transform* pivot = own.GetParent();
    _parent = pivot != nullptr ? pivot->GetGameObject().GetHandle() : engine::Handle<engine::GameObject>();
    // These fields can be set through DeclareFields, so non-finite or negative values are replaced
    // before they reach a transform or the clamp in LateUpdate.
    if (!Finite(initLocalCameraPos))
        initLocalCameraPos = glm::vec3(0.0f);
    if (!std::isfinite(maxMagnitude) || maxMagnitude < 0.0f)
        maxMagnitude = 0.0f;
    if (!std::isfinite(minMagnitude) || minMagnitude < 0.0f)
        minMagnitude = 0.0f;
    own.SetLocalPosition(initLocalCameraPos);
    if (pivot != nullptr && Finite(parentPos))
        pivot->SetLocalPosition(parentPos);
    _quaternionLocal = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    own.SetLocalRotation(_quaternionLocal);
    const float length = glm::length(initLocalCameraPos);
    // A camera set up on the pivot itself looks out of it: its direction is only ever scaled by 0.
    _toLocalCameraDir = length > 1e-6f ? initLocalCameraPos / length : glm::vec3(0.0f, 0.0f, -1.0f);
    // The sideways part of the reach: with the defaults, 0.7071 x 0.0707107 is about 0.05.
    _maxSniperMagnitude = _toLocalCameraDir.x * maxMagnitude;
    _distance = length;
}

// The current sideways offset becomes the scope's reach, so entering the scope from rest keeps x
// at 0.05 and drops the backward part.
void PlayerCameraEntity::TurnSniperMode(bool value) {
    _sniperMode = value;
    _maxSniperMagnitude = GetGameObject().GetTransform().LocalPosition().x;
}

void PlayerCameraEntity::LateUpdate() {
    if (!IsBound())
        return;
    if (MatchHud* hud = MatchHud::Current(); hud != nullptr && hud->IsPanelOpen())
        return;
    engine::Transform& own = GetGameObject().GetTransform();
    const engine::Transform& pivot = _parent.Get()->GetTransform();
    const float dt = engine::Time::Get().DeltaTime();

    // 1. Where the camera wants to be.
    const glm::vec3 direction = _sniperMode ? _toSniperCameraDir : _toLocalCameraDir;
    const float reach = std::max(0.0f, _sniperMode ? _maxSniperMagnitude : maxMagnitude);
    const glm::vec3 origin = pivot.Position();
    const glm::vec3 wanted = pivot.TransformPoint(direction * reach);
    const glm::vec3 toWanted = wanted - origin;
    const float length = glm::length(toWanted);

    // 2. A sphere swept toward it.
    if (length > 1e-6f) {
        engine::RaycastHit hit;
        if (engine::Physics::SphereCast(origin, _sphericalPhysicRadius, toWanted / length, hit, length, layer,
                                        engine::QueryTriggerInteraction::Ignore)) {
            // This is the sphere's centre at contact. _distance keeps its previous value on this
            // path, and the early return is why the rotation easing is repeated here.
            own.SetPosition(hit.point + hit.normal * _sphericalPhysicRadius);
            own.SetLocalRotation(
                glm::slerp(own.LocalRotation(), _quaternionLocal, std::clamp(dt * kRestRate, 0.0f, 1.0f)));
            return;
        }
    }

    // 3. A line toward it: in front of what blocks it, or out to the reach.
    float distance = reach;
    engine::RaycastHit hit;
    // A hit at 0.05 puts the camera at 0.0435. The lower bound is capped by reach because
    // std::clamp needs its low limit not to exceed its high one.
    if (length > 1e-6f &&
        engine::Physics::Linecast(origin, wanted, hit, layer, engine::QueryTriggerInteraction::Ignore))
        distance = std::clamp(hit.distance * kBlockedFraction, std::min(minMagnitude, reach), reach);
    _distance = distance;
    if (distance < reach) {
        own.SetLocalPosition(direction * distance);
    } else {
        // At 60 frames a second dt x 100 exceeds 1, so the camera is at its reach at once; at 200
        // it covers half the remaining way.
        const float fraction = std::clamp(dt * kGlideRate, 0.0f, 1.0f);
        own.SetLocalPosition(glm::mix(own.LocalPosition(), direction * reach, fraction));
    }

    // 4. Back to rest after a recoil kick.
    own.SetLocalRotation(
        glm::slerp(own.LocalRotation(), _quaternionLocal, std::clamp(dt * kRestRate, 0.0f, 1.0f)));
}

void PlayerCameraEntity::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("layer", layer);
    visitor.Field("initLocalCameraPos", initLocalCameraPos);
    visitor.Field("parentPos", parentPos);
    visitor.Field("minMagnitude", minMagnitude);
    visitor.Field("maxMagnitude", maxMagnitude);
}

} // namespace game
