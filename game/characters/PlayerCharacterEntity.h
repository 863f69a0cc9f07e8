#pragma once
// A person's character in a room (and the body bots build on). On the peer whose player it is (its
// input authority) it turns the player's inputs into movement, turning, jumps, fire, reloads,
// weapon changes and grenade throws; it zooms or scopes while aiming, helps the aim onto a visible
// enemy when auto-aim is on, colours the crosshair over enemies and fires by itself when auto-shoot
// is on. When it is spawned it reads the player's profile (look, nick, equipment), takes the
// camera and the HUD on the owner's peer, and on every other peer asks the room for the
// character's current state. Only the owner simulates its movement; the copies follow the
// replicated pose.
//
// The inputs come from whatever drives the handlers below: the keyboard and mouse
// (LocalPlayerInput), touch controls, or a script. Main thread only.

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/characters/ViewWeapon.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace game {

class BodyPart;

class PlayerCharacterEntity : public BaseCharacterEntity {
public:
    static constexpr double kJumpBufferSeconds = 0.2;
    static constexpr float kChestHeight = 1.125f;
    static constexpr float kVisibleRayLength = 30.0f;
    static constexpr float kInRangeDistance = 100.0f;
    static constexpr float kDefaultRaycastDistance = 10.0f;
    // A character that falls this far below the arena has fallen out of it: a death by its own hand.
    static constexpr float kFallDeathHeight = -20.0f;

    // --- The player's actions -------------------------------------------------------------------
    void OnClickJump();
    void OnClickAttack();
    void OnClickReload();
    void OnClickAim() override;
    void OnClickThrowGrenade();
    bool IsMine() const;

    // --- Control, every frame on the owner's peer ---------------------------------------------------
    void Move() override;
    void Rotate() override;
    void Jump() override;
    void Attack() override;
    void Reload() override;
    void CameraRaycast() override;
    void AutoAimProcess();

    // --- Aiming ---------------------------------------------------------------------------------
    void ZoomAim();
    void SniperScope(WeaponEntity& weapon);
    void CancelAim() override;
    void UpdateVisible();
    bool TryFindTargetPartForAutoAim();
    bool ChangeAimIndicator(const BodyPart* bodyPart, float hitDistance);
    // In the order they came into view.
    const std::vector<engine::Handle<BaseCharacterEntity>>& VisiblePlayers() const { return _visiblePlayers; }
    bool IsAutoAimProcessing() const { return _isAutoAimProcessing; }
    engine::GameObject* TargetPartToAim() const { return _targetPartToAim.Get(); }
    float RaycastDynamicDistance() const { return _raycastDynamicDistance; }

    // --- Set-up ------------------------------------------------------------------------------------
    // The owner's before-spawn hook: alive, the room's current team, the profile, full state.
    void OnBeforeSpawned();
    void InitView();
    void InitCamera();
    void InitUI();
    bool IsSetUp() const { return _isSetUp; }

    std::string GetNick() const override { return _playerNick; }
    // Is this the local player's own character?
    bool IsLocal() const { return HasInputAuthority(); }
    // Where the character's eyes are (its view pivot), or null.
    engine::GameObject* CameraParent() const { return cameraParent.Get(); }
    bool IsGrounded() const;
    float VerticalSpeed() const { return _yMovement; }
    // The view's field of view now (the main camera's; the default without one).
    float FieldOfView() const;

    std::string_view TypeName() const override { return "PlayerCharacterEntity"; }

protected:
    void Awake() override;
    void Spawned() override;
    void Despawned() override;
    void Update() override;
    void OnDiedHere(int attackerPID, bool isGrenadeKill) override;
    void OnRespawnedHere() override;
    void OnEquipmentChanged() override;
    void OnWeaponSelected() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FollowCopy();
    void TryBufferedJump();
    void StopZoom();
    void SetFieldOfView(float value);
    void SetBodyDrawn(bool drawn);
    engine::Routine ZoomRoutine(float target, bool zoomIn);
    engine::Camera* ViewCamera() const;

    double _jumpDeadline = -1.0; // the buffered jump (_jumpCoroutine): until when it waits for the ground
    engine::RoutineHandle _aimCoroutine;
    engine::Handle<BaseCharacterEntity> _currentTarget;
    glm::vec3 _oldCameraPosition{0.0f};
    std::vector<engine::Handle<BaseCharacterEntity>> _visiblePlayers;
    float _raycastDynamicDistance = kDefaultRaycastDistance;
    bool _isAutoAimProcessing = false;
    engine::Handle<engine::GameObject> _targetPartToAim;
    float _aimingTime = 0.0f;
    bool _isSetUp = false;
    std::string _killedText;
    std::string _enteredRoomText;
    glm::vec3 _lastPosition{0.0f};
    ViewWeapon _viewWeapon;
};

} // namespace game
