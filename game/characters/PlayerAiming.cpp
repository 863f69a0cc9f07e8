// How the owner's character aims (part of PlayerCharacterEntity): the zoom and the sniper scope,
// the characters in view, auto-aim onto an enemy's nearest body part, and the aiming ray that
// colours the crosshair over enemies and fires by itself when auto-shoot is on.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/audio/AudioManager.h"
#include "game/characters/BodyPart.h"
#include "game/characters/PlayerCameraEntity.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/data/GameDataBase.h"
#include "game/data/WeaponData.h"
#include "game/session/FusionManager.h"
#include "game/session/MatchHud.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomSceneManager.h"
#include "game/weapons/CombatQueries.h"
#include "game/weapons/WeaponAttacks.h"
#include "game/weapons/WeaponEntity.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace game {
namespace {

// An aim error below this counts as reached, in each pass and for the whole auto-aim.
constexpr float kSettled = 0.01f; // degrees

// Gives 0 to 180 degrees, and 0 when either vector has almost no length. The clamp is needed
// because rounding can push the cosine just past 1, where acos returns NaN.
float AngleBetween(glm::vec3 a, glm::vec3 b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-12f)
        return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

// Degrees in (-180, 180].
float Wrapped(float degrees) {
    // The remainder lies between -360 and 360, so one correction is enough: 350 becomes -10, -190
    // becomes 170 and -180 becomes 180.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f)
        degrees -= 360.0f;
    if (degrees <= -180.0f)
        degrees += 360.0f;
    return degrees;
}

// Angle around the vertical axis: 0 along +z, 90 along +x.
float Heading(glm::vec3 v) {
    return glm::degrees(std::atan2(v.x, v.z));
}

// Angle above the horizontal plane, positive upwards: (0, 1, 1) gives 45.
float Elevation(glm::vec3 v) {
    return glm::degrees(std::atan2(v.y, glm::length(glm::vec2(v.x, v.z))));
}

// A weapon is a scoped one exactly when its data names a scope picture; this picks between the
// smooth zoom and the sniper scope.
bool HasScope(const WeaponEntity* weapon) {
    return weapon != nullptr && weapon->data && !weapon->data->scopeSprite.name.empty();
}

} // namespace

float PlayerCharacterEntity::FieldOfView() const {
    const engine::Camera* camera = ViewCamera();
    return camera != nullptr ? camera->fieldOfView : defaultFieldOfViewCamera;
}

void PlayerCharacterEntity::SetFieldOfView(float value) {
    if (engine::Camera* camera = ViewCamera())
        camera->fieldOfView = value;
}

void PlayerCharacterEntity::SetBodyDrawn(bool drawn) {
    // The player's own view looks out from the head: their own body is not drawn for them (the view
    // carries its own weapon); everyone else sees it.
    SetBodyRenderersEnabled(drawn && !IsLocal());
    // The player sees their own weapon in the view, not in the body's hand below it.
    if (WeaponEntity* weapon = GetSelectedWeaponEntity())
        weapon->SetModelRenderersEnabled(drawn && !IsLocal());
    _viewWeapon.SetVisible(drawn && IsLocal() && !isDead);
}

void PlayerCharacterEntity::OnEquipmentChanged() {
    if (IsLocal())
        OnWeaponSelected();
}

void PlayerCharacterEntity::OnWeaponSelected() {
    if (!IsLocal())
        return;
    _viewWeapon.Show(GetSelectedWeaponData());
    // Choosing a weapon would bring the view weapon back into the picture, so it stays hidden
    // while a scoped weapon is aimed.
    SetBodyDrawn(!(_isAim && HasScope(GetSelectedWeaponEntity())));
}

void PlayerCharacterEntity::OnEnable() {
    BaseCharacterEntity::OnEnable();
    // Before set-up is done there is no weapon view to restore.
    if (IsLocal() && _isSetUp)
        OnWeaponSelected();
}

void PlayerCharacterEntity::OnDisable() {
    _viewWeapon.SetVisible(false);
    BaseCharacterEntity::OnDisable();
}

void PlayerCharacterEntity::OnDestroy() {
    _viewWeapon.Clear();
    BaseCharacterEntity::OnDestroy();
}

// --- Zoom and scope ----------------------------------------------------------------------------------

void PlayerCharacterEntity::OnClickAim() {
    // A click counts as activity even if the weapon in hand cannot aim.
    if (RoomSceneManager* room = RoomSceneManager::Existing())
        room->ResetAfkTimer();
    const WeaponData* data = GetSelectedWeaponData();
    if (data == nullptr || data->type == WeaponData::WeaponType::Melee)
        return;
    // Has to come before ZoomAim, because the search refuses to run once _isAim is set. A click
    // that ends the aim therefore starts no auto-aim.
    if (SettingsManager::GetAutoAim())
        TryFindTargetPartForAutoAim();
    ZoomAim();
}

void PlayerCharacterEntity::StopZoom() {
    if (_aimCoroutine.IsRunning())
        engine::StopRoutine(_aimCoroutine);
    _aimCoroutine = {};
}

engine::Routine PlayerCharacterEntity::ZoomRoutine(float target, bool zoomIn) {
    for (;;) {
        const float step = engine::Time::Get().DeltaTime() * aimingSpeed;
        const float now = FieldOfView() + (zoomIn ? -step : step);
        if (zoomIn ? now <= target : now >= target) {
            SetFieldOfView(target);
            break;
        }
        SetFieldOfView(now);
        co_await engine::NextFrame();
    }
    // The routine drops its own handle when it finishes, so StopZoom finds nothing left to stop.
    _aimCoroutine = {};
}

void PlayerCharacterEntity::ZoomAim() {
    WeaponEntity* weapon = GetSelectedWeaponEntity();
    // A reload blocks the toggle in both directions.
    if (weapon == nullptr || !weapon->data || weapon->IsReloading())
        return;
    if (HasScope(weapon)) {
        SniperScope(*weapon);
        return;
    }
    // Two zooms at once would pull the field of view against each other. The new one starts from
    // the current value, so turning back halfway does not jump.
    StopZoom();
    if (!_isAim) {
        _isAim = true;
        // A zoom of 0 or less counts as 1, which avoids dividing by zero and leaves the field of
        // view at its default.
        const float zoom = weapon->data->zoom > 0.0f ? weapon->data->zoom : 1.0f;
        _aimCoroutine = engine::StartRoutine(*this, ZoomRoutine(defaultFieldOfViewCamera / zoom, true));
    } else {
        _isAim = false;
        _aimCoroutine = engine::StartRoutine(*this, ZoomRoutine(defaultFieldOfViewCamera, false));
    }
}

// Toggles at once, without the zoom routine. Entering and leaving are mirror images across the
// HUD, the field of view, the camera controller and the drawn body, so a change to one side
// usually needs its counterpart on the other.
void PlayerCharacterEntity::SniperScope(WeaponEntity& weapon) {
    _isAim = !_isAim;
    if (MatchHud* hud = MatchHud::Current())
        hud->ShowScope(_isAim, weapon.data->scopeSprite);
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayWeaponSound(*weapon.data, audioSource.Get(), SoundType::Zoom);
    engine::Camera* camera = ViewCamera();
    PlayerCameraEntity* controller =
        camera != nullptr ? camera->GetGameObject().GetComponent<PlayerCameraEntity>() : nullptr;
    if (_isAim) {
        const float zoom = weapon.data->zoom > 0.0f ? weapon.data->zoom : 1.0f;
        SetFieldOfView(defaultFieldOfViewCamera / zoom);
        if (camera != nullptr) {
            // Beside the pivot: only the sideways part of the view's place is kept.
            engine::Transform& view = camera->GetGameObject().GetTransform();
            view.SetLocalPosition(glm::vec3(view.LocalPosition().x, 0.0f, 0.0f));
        }
        if (controller != nullptr)
            controller->TurnSniperMode(true);
        // Hides the view weapon too, which would otherwise fill the scope.
        SetBodyDrawn(false);
    } else {
        if (controller != nullptr)
            controller->TurnSniperMode(false);
        SetFieldOfView(defaultFieldOfViewCamera);
        SetBodyDrawn(true);
        // The identity rotation: the view looks straight along its parent again.
        if (camera != nullptr)
            camera->GetGameObject().GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

// Ends any aim whatever its state, so it may be called when nothing is aimed. For other players'
// characters only the flag and the routine are cleared, since the HUD and the camera belong to the
// local player.
void PlayerCharacterEntity::CancelAim() {
    StopZoom();
    _isAim = false;
    if (!IsLocal())
        return;
    if (MatchHud* hud = MatchHud::Current())
        hud->ShowScope(false, {});
    // Holds only because the zoom routine was stopped above; a running one would go on from this
    // value.
    SetFieldOfView(defaultFieldOfViewCamera);
    // Looks at the weapon selected now, so the scope's camera and body changes are undone only
    // while the scoped weapon is still the selected one.
    if (HasScope(GetSelectedWeaponEntity())) {
        SetBodyDrawn(true);
        if (engine::Camera* camera = ViewCamera())
            if (auto* controller = camera->GetGameObject().GetComponent<PlayerCameraEntity>()) {
                controller->SetEnabled(true);
                controller->TurnSniperMode(false);
            }
    }
}

// --- Characters in view and auto-aim ------------------------------------------------------------------

void PlayerCharacterEntity::UpdateVisible() {
    std::erase_if(_visiblePlayers, [](const engine::Handle<BaseCharacterEntity>& h) { return !h; });
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    WeaponEntity* weapon = GetSelectedWeaponEntity();
    const engine::Camera* camera = ViewCamera();
    // Leaves the list as it was, apart from the dead handles just erased.
    if (roster == nullptr || weapon == nullptr || isDead)
        return;
    const glm::vec3 forward = camera != nullptr ? camera->GetGameObject().GetTransform().Forward()
                                                : GetGameObject().GetTransform().Forward();
    const glm::vec3 me = GetGameObject().GetTransform().Position();
    // Sight is tested from the muzzle, not from the eye, while the test for being in front uses
    // the view's direction.
    const glm::vec3 muzzle = weapon->Muzzle().GetTransform().Position();
    const float farthest = GameDataBase::Instance().MaxPossibleTargetDistanceDetection();
    const engine::LayerMask mask =
        engine::Layers::Bit(engine::Layers::kDefault) | engine::Layers::Bit(engine::Layers::kPlayer);
    auto remove = [this](const engine::Handle<BaseCharacterEntity>& h) { std::erase(_visiblePlayers, h); };
    for (const RoomPlayersManager::Player& entry : roster->players) {
        BaseCharacterEntity* other = entry.baseEntity.Get();
        if (other == nullptr)
            continue;
        const engine::Handle<BaseCharacterEntity> handle = entry.baseEntity;
        const glm::vec3 position = other->GetGameObject().GetTransform().Position();
        // Drops whoever is behind or level with this character. It also drops the character
        // itself, whose offset is zero; written as a negation, it rejects a NaN as well.
        if (!(glm::dot(position - me, forward) > 0.0f)) {
            remove(handle);
            continue;
        }
        const glm::vec3 aim = position + glm::vec3(0.0f, kChestHeight, 0.0f);
        if (glm::distance(muzzle, aim) > farthest) {
            remove(handle);
            continue;
        }
        engine::RaycastHit hit;
        const glm::vec3 toward = aim - muzzle;
        // A target at the muzzle has no direction, and normalising a zero vector would give NaN.
        if (glm::length(toward) < 1e-6f ||
            !engine::Physics::Raycast(muzzle, glm::normalize(toward), hit, kVisibleRayLength, mask,
                                      engine::QueryTriggerInteraction::Ignore)) {
            remove(handle);
            continue;
        }
        engine::GameObject* struck = hit.gameObject.Get();
        // The ray ended on something that is no character, so cover hides the target.
        if (struck == nullptr || !(struck->CompareTag("Player") || struck->CompareTag("Bot"))) {
            remove(handle);
            continue;
        }
        // Three outcomes: a ray that strikes this very character adds it once, cover removed it
        // above, and another character in the way changes nothing. An enemy standing behind a
        // second one thus stays listed if it was listed, but is not added.
        if (struck == &other->GetGameObject() &&
            std::find(_visiblePlayers.begin(), _visiblePlayers.end(), handle) == _visiblePlayers.end())
            _visiblePlayers.push_back(handle);
    }
}

bool PlayerCharacterEntity::TryFindTargetPartForAutoAim() {
    if (_isAim)
        return false;
    // The list is brought up to date here, so the choice does not rest on an older frame.
    UpdateVisible();
    const engine::Camera* camera = ViewCamera();
    const engine::GameObject* pivot = cameraParent.Get();
    // Without a camera the pivot stands in for the view; with neither, there is no direction to
    // aim from.
    const engine::Transform* view = camera != nullptr ? &camera->GetGameObject().GetTransform()
                                                      : (pivot != nullptr ? &pivot->GetTransform() : nullptr);
    if (view == nullptr)
        return false;
    const glm::vec3 eye = view->Position();
    const glm::vec3 forward = view->Forward();
    // Team membership rules out targets only in a team match; in other modes everyone else is a
    // candidate.
    const bool teams = FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch;

    BaseCharacterEntity* best = nullptr;
    // The choice has two stages: first the character whose position is nearest to the line of
    // view, then the nearest part of that one. With characters at 4 and 9 degrees the first wins,
    // and the parts of the second are not tried even if one lies closer.
    float bestAngle = std::numeric_limits<float>::max();
    for (const auto& handle : _visiblePlayers) {
        BaseCharacterEntity* other = handle.Get();
        if (other == nullptr || other == this || other->isDead || (teams && other->team == team))
            continue;
        const float angle = AngleBetween(forward, other->GetGameObject().GetTransform().Position() - eye);
        if (angle < bestAngle) {
            bestAngle = angle;
            best = other;
        }
    }
    if (best == nullptr)
        return false;
    engine::GameObject* bestPart = nullptr;
    float bestPartAngle = std::numeric_limits<float>::max();
    for (const auto& handle : best->bodyParts) {
        BodyPart* part = handle.Get();
        if (part == nullptr)
            continue;
        const float angle = AngleBetween(forward, part->GetGameObject().GetTransform().Position() - eye);
        if (angle < bestPartAngle) {
            bestPartAngle = angle;
            bestPart = &part->GetGameObject();
        }
    }
    // The angle limit applies to the part, not to the character. On failure nothing is changed, so
    // an auto-aim already running keeps its target.
    if (bestPart == nullptr || !(bestPartAngle < GameDataBase::Instance().AutoAimAngle()))
        return false;
    _currentTarget = best->GetHandleAs<BaseCharacterEntity>();
    _targetPartToAim = bestPart->GetHandle();
    // A new target gets the full aiming time.
    _aimingTime = 0.0f;
    _isAutoAimProcessing = true;
    return true;
}

// Steers the view towards the chosen part by feeding the rotation input, a share of the remaining
// error at a time, so the turn slows as it closes in. It gives up when the part, the camera or the
// target is gone, or the target is dead.
void PlayerCharacterEntity::AutoAimProcess() {
    engine::GameObject* part = _targetPartToAim.Get();
    const engine::Camera* camera = ViewCamera();
    const BaseCharacterEntity* target = _currentTarget.Get();
    if (part == nullptr || camera == nullptr || target == nullptr || target->isDead) {
        _isAutoAimProcessing = false;
        return;
    }
    const GameDataBase& catalogue = GameDataBase::Instance();
    const float dt = engine::Time::Get().DeltaTime();
    const engine::Transform& view = camera->GetGameObject().GetTransform();
    float pitchError = 0.0f;
    float yawError = 0.0f;
    // At least one pass, since with none both errors would stay 0 and the aim would end as if it
    // were settled.
    const int passes = std::max(1, catalogue.AimIterations());
    for (int pass = 0; pass < passes; ++pass) {
        const glm::vec3 v = part->GetTransform().Position() - view.Position();
        const glm::vec3 forward = view.Forward();
        // How far the view has to turn to look at the part: up (pitch) and right (yaw).
        pitchError = Elevation(v) - Elevation(forward);
        // Wrapped to take the short way round: from heading 170 to -170 the raw difference is
        // -340, which becomes 20 degrees to the right.
        yawError = Wrapped(Heading(v) - Heading(forward));
        _rotationInput.x += pitchError * catalogue.AimHelperValue() * dt;
        _rotationInput.y += yawError * catalogue.AimHelperValue() * dt;
        _oldCameraPosition = view.Position();
        // Turning inside the loop lets the next pass measure its error from the view as it then
        // stands.
        Rotate();
        if (std::abs(pitchError) < kSettled || std::abs(yawError) < kSettled)
            break;
    }
    // Counted once a frame, not once a pass, so the time limit does not depend on the number of
    // passes.
    _aimingTime += dt;
    // Both errors have to be small for success; the time limit ends a chase after a target that
    // keeps moving away.
    if ((std::abs(pitchError) < kSettled && std::abs(yawError) < kSettled) ||
        _aimingTime > catalogue.MaxAimingTime())
        _isAutoAimProcessing = false;
}

// --- The aiming ray and the crosshair -------------------------------------------------------------------

void PlayerCharacterEntity::CameraRaycast() {
    const GameDataBase& catalogue = GameDataBase::Instance();
    const engine::Ray ray = CombatQueries::ViewRay(*this, glm::vec3(0.5f, 0.5f, 0.0f));
    const auto hit = CombatQueries::AimRaycast(*this, ray.origin, ray.direction, _raycastDynamicDistance);
    if (!hit) {
        ChangeAimIndicator(nullptr, 0.0f);
        // Back to full reach, so the next ray can find a target farther off.
        _raycastDynamicDistance = catalogue.MaxPossibleTargetDistanceDetection();
        return;
    }
    // The next ray reaches only a little past this hit: 20 with an offset of 5 gives 25. If the
    // target then moves beyond that, one ray misses and the branch above restores the full length.
    _raycastDynamicDistance = hit->distance + catalogue.RaycastDistanceOffset();
    // Called before the auto-shoot check, so the crosshair also changes when auto-shoot is off.
    const bool enemyInRange = ChangeAimIndicator(CombatQueries::BodyPartOf(*hit), hit->distance);
    if (!enemyInRange || !SettingsManager::GetAutoShoot())
        return;
    const WeaponEntity* weapon = GetSelectedWeaponEntity();
    if (weapon == nullptr)
        return;
    const glm::vec3 toHit = hit->point - weapon->Muzzle().GetTransform().Position();
    // The view can see a point that the muzzle faces at a steep angle, as with something very
    // close; the automatic shot is held back then.
    if (AngleBetween(toHit, ray.direction) <= WeaponEntity::kMuzzleAngleLimit)
        Attack();
}

// True only for a living enemy nearer than kInRangeDistance, which is what auto-shoot waits for.
// The HUD may be absent; the answer does not depend on it.
bool PlayerCharacterEntity::ChangeAimIndicator(const BodyPart* bodyPart, float hitDistance) {
    MatchHud* hud = MatchHud::Current();
    const BaseCharacterEntity* other = bodyPart != nullptr ? bodyPart->character.Get() : nullptr;
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    // Without a roster nobody counts as an ally.
    const bool ally = other != nullptr && roster != nullptr && roster->IsAllyToMe(other);
    if (other != nullptr && other != this && !ally && !other->isDead) {
        if (hud != nullptr)
            hud->SetCrosshairEnemy(true);
        if (hitDistance < kInRangeDistance) {
            if (hud != nullptr)
                hud->SetTargetDistance(std::nullopt);
            return true;
        }
        // Shows how much too far away the enemy is: a hit at 52 with a limit of 40 shows 12.
        if (hud != nullptr)
            hud->SetTargetDistance(hitDistance - kInRangeDistance);
        return false;
    }
    // No character, an ally, a dead one or the player's own body all clear what an earlier enemy
    // left on the HUD.
    if (hud != nullptr) {
        hud->SetCrosshairEnemy(false);
        hud->SetTargetDistance(std::nullopt);
    }
    return false;
}

} // namespace game
