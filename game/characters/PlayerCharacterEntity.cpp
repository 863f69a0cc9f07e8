/*
 * Runs a player's character from spawn to respawn: the owner's peer simulates it, while copies
 * derive their animation from how far they moved. OnBeforeSpawned loads the profile and fills the
 * spawn payload; Spawned then either takes over the camera and HUD or decodes that payload and
 * requests the current state. _isSetUp, raised near the end of Spawned and lowered in Despawned,
 * gates Update. A jump pressed in the air waits in _jumpDeadline for Update to settle after Move.
 * Death clears that deadline, and a respawn reads the profile again through InitView.
 */
#include "game/characters/PlayerCharacterEntity.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/ArmorManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/Scripts/Manager/WeaponManager.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "game/Scripts/Util/CursorUtil.h"
#include "game/audio/AudioManager.h"
#include "game/characters/CharacterAnimation.h"
#include "game/characters/LocalPlayerInput.h"
#include "game/characters/MainCamera.h"
#include "game/characters/PlayerCameraEntity.h"
#include "game/session/MatchHud.h"
#include "game/session/PhotonTeamUtil.h"
#include "game/session/RemoteText.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomSceneManager.h"
#include "game/weapons/WeaponEntity.h"

#include <glm/geometric.hpp>

namespace game {

QUARRION_REGISTER_COMPONENT(PlayerCharacterEntity)

namespace {

void ResetIdleTimer() {
    if (RoomSceneManager* room = RoomSceneManager::Existing())
        room->ResetAfkTimer();
}

} // namespace

void PlayerCharacterEntity::Awake() {
    BaseCharacterEntity::Awake();
    _killedText = LocalizationManager::Localize("You are killed by");
    _enteredRoomText = LocalizationManager::Localize(" entered room");
}

bool PlayerCharacterEntity::IsMine() const {
    return Object() != nullptr && HasInputAuthority();
}

// --- Set-up ------------------------------------------------------------------------------------------

void PlayerCharacterEntity::OnBeforeSpawned() {
    isDead = false;
    team = PhotonTeamUtil::CurrentTeam;
    _playerNick = RemoteText::Clean(PlayerManager::GetNick(), RemoteText::kMaxNick);
    // Nick and team have to be set before this, since the payload is encoded from them and copies
    // decode it in Spawned.
    if (auto* object = Object())
        object->SetSpawnPayload(EncodeSpawnData(_playerNick, team));
    InitView();
    InitStateDataRpc();
    SetCollidersActiveRpc(true);
}

// Runs before the spawn and again on respawn, so a skin or weapons changed in the profile
// meanwhile take effect then.
void PlayerCharacterEntity::InitView() {
    const int textureIndex = PlayerManager::GetSkinIndex();
    const int skinType = PlayerManager::GetSkinType();
    const std::vector<std::string> weapons = WeaponManager::GetWeaponIDArray();
    _grenadeName = WeaponManager::GetSimpleGrenade();
    const std::vector<std::string> armour = ArmorManager::GetArmorIDArray();
    _playerNick = RemoteText::Clean(PlayerManager::GetNick(), RemoteText::kMaxNick);
    UpdateSkinRpc(skinType, textureIndex);
    UpdateNick();
    InitEquipmentRpc(weapons, armour);
}

void PlayerCharacterEntity::Spawned() {
    _lastPosition = GetGameObject().GetTransform().Position();
    if (IsLocal()) {
        if (auto* input = GetGameObject().GetComponent<LocalPlayerInput>())
            input->SetEnabled(true);
        if (engine::CharacterController* controller = characterController.Get())
            controller->SetEnabled(!isDead);
        // The yaw is kept in y. It starts from the spawn facing because Attack turns the body to
        // this value; zero would swing the body round on the first shot.
        _rotationInput = glm::vec2(0.0f, GetGameObject().GetTransform().EulerAngles().y);
        CancelAim();
        SetBodyDrawn(true); // all but the head, which the view looks out of
        InitCamera();
        InitUI();
        ShowMessageRpc(_playerNick + " " + _enteredRoomText);
        _isSetUp = true;
    } else {
        DecodeSpawnData(Object() != nullptr ? Object()->SpawnPayload() : std::span<const std::uint8_t>{});
        if (auto* input = GetGameObject().GetComponent<LocalPlayerInput>())
            input->SetEnabled(false);
        InitCamera();
        SendStateRequests();
        if (RoomSceneManager* room = RoomSceneManager::Instance())
            room->OnNewcomerCharacter(OwnerID());
        _isSetUp = true;
    }
    // Placed after both branches, so a copy's payload is already decoded when the roster is handed
    // the character.
    if (RoomPlayersManager* roster = RoomPlayersManager::Instance())
        roster->UpdateData(*this);
}

void PlayerCharacterEntity::Despawned() {
    _isSetUp = false;
    _viewWeapon.Clear();
}

engine::Camera* PlayerCharacterEntity::ViewCamera() const {
    return IsLocal() ? engine::Camera::Main() : nullptr;
}

void PlayerCharacterEntity::InitCamera() {
    engine::GameObject* pivot = cameraParent.Get();
    if (!IsLocal()) {
        if (pivot != nullptr)
            pivot->SetActive(false);
        return;
    }
    auto bind = [](PlayerCharacterEntity& self) {
        engine::GameObject* eyes = self.cameraParent.Get();
        engine::Camera* camera = MainCamera::Camera();
        if (eyes == nullptr || camera == nullptr)
            return;
        eyes->SetActive(true);
        engine::GameObject& view = camera->GetGameObject();
        auto* controller = view.GetComponent<PlayerCameraEntity>();
        if (controller == nullptr) {
            controller = &view.AddComponent<PlayerCameraEntity>();
            // Bind moves the pivot to parentPos, so a new controller first takes the eyes' own
            // place; otherwise they would go to the default height of 1.6.
            controller->parentPos = eyes->GetTransform().LocalPosition();
        }
        controller->SetEnabled(true);
        controller->Bind(eyes->GetTransform());
        camera->nearClipPlane = 0.05f;
        // The deferred run can come while the player is already aiming, and recording a zoomed
        // value then would make it the default.
        if (!self._isAim)
            self.defaultFieldOfViewCamera = camera->fieldOfView;
        self.OnWeaponSelected();
    };
    bind(*this);
    // Once more a frame later, when everything the spawn made has settled.
    auto self = GetHandleAs<PlayerCharacterEntity>();
    // The handle is resolved again when the action runs, because the character may be gone or have
    // lost input authority by then.
    CoroutineActions::ExecuteAction(engine::Time::Get().DeltaTime(), [self, bind] {
        if (PlayerCharacterEntity* character = self.Get(); character != nullptr && character->IsLocal())
            bind(*character);
    });
}

void PlayerCharacterEntity::InitUI() {
    MatchHud* hud = MatchHud::Current();
    if (hud == nullptr)
        return;
    hud->Init(*this);
    // The weapon bar of the equipment built before the HUD knew this character.
    hud->ClearWeaponBar();
    for (const auto& handle : _weaponEntityList)
        if (WeaponEntity* weapon = handle.Get())
            hud->AddWeaponEntry(*weapon);
    if (weaponIndex >= 0)
        hud->SelectWeaponEntry(weaponIndex);
    hud->UpdateGrenadeAmmo(isHaveGrenade ? 1 : 0);
    hud->ShowGameView();
}

// --- Every frame -------------------------------------------------------------------------------------

void PlayerCharacterEntity::Update() {
    if (!_isSetUp)
        return;
    if (!IsLocal()) {
        FollowCopy();
        return;
    }
    MatchHud* hud = MatchHud::Current();
    if (hud != nullptr && hud->IsPanelOpen()) {
        // Movement input is cleared but Move still runs, so an open panel stops the walking
        // without skipping the movement step or a buffered jump.
        _movementInput = glm::vec2(0.0f);
        Rotate();
        Move();
        TryBufferedJump();
        return;
    }
    if (isDead)
        return;
    Rotate();
    if (_isAutoAimProcessing)
        AutoAimProcess();
    // Repeated so that a change auto-aim made to the turn input is applied before this frame's
    // move and raycast.
    Rotate();
    Move();
    TryBufferedJump();
    CameraRaycast();
    // Out of the arena: a death by its own hand.
    if (!isDead && GetGameObject().GetTransform().Position().y < kFallDeathHeight)
        CallDie(OwnerID());
}

void PlayerCharacterEntity::FollowCopy() {
    const glm::vec3 position = GetGameObject().GetTransform().Position();
    const float dt = engine::Time::Get().DeltaTime();
    if (engine::Animator* body = animator.Get(); body != nullptr && dt > 0.0f) {
        const glm::vec3 moved = position - _lastPosition;
        // Horizontal speed: 0.1 units in a 0.02 s frame gives 5. A dead copy reports 0 even if its
        // body is still moving.
        body->SetFloat(CharacterAnimation::kSpeed,
                       isDead ? 0.0f : glm::length(glm::vec2(moved.x, moved.z)) / dt);
        // Grounded means a vertical speed under 4.905 units a second, so less than 0.0981 up or
        // down in a 0.02 s frame. A dead copy counts as grounded whatever its motion.
        body->SetBool(CharacterAnimation::kIsGrounded, std::abs(moved.y) < 0.5f * dt * 9.81f || isDead);
    }
    // Updated even without an animator or when dt is zero, so the next measured step does not span
    // several frames.
    _lastPosition = position;
}

// --- The player's actions --------------------------------------------------------------------------

void PlayerCharacterEntity::OnClickJump() {
    ResetIdleTimer();
    if (IsGrounded()) {
        // Drops a press still waiting from the air, which could otherwise cause a second jump.
        _jumpDeadline = -1.0;
        Jump();
        return;
    }
    _jumpDeadline = engine::Time::Get().CurrentTime() + kJumpBufferSeconds;
}

// Settles a waiting press on the first grounded frame. Pressed at 10.00, it jumps on landing at
// 10.15 but is dropped on landing at 10.25; it is cleared either way, so it cannot fire on a later
// landing.
void PlayerCharacterEntity::TryBufferedJump() {
    if (_jumpDeadline < 0.0 || !IsGrounded())
        return;
    const bool inTime = engine::Time::Get().CurrentTime() <= _jumpDeadline;
    _jumpDeadline = -1.0;
    if (inTime)
        Jump();
}

// The idle timer is reset here and not in Attack, so a direct call to Attack does not count as
// activity. Reload is split the same way.
void PlayerCharacterEntity::OnClickAttack() {
    ResetIdleTimer();
    Attack();
}

void PlayerCharacterEntity::OnClickReload() {
    ResetIdleTimer();
    Reload();
}

void PlayerCharacterEntity::Reload() {
    if (WeaponEntity* weapon = GetSelectedWeaponEntity())
        weapon->Reload(true, this, -1.0f);
}

void PlayerCharacterEntity::OnClickThrowGrenade() {
    ResetIdleTimer();
    CallThrowGrenade();
}

void PlayerCharacterEntity::Attack() {
    WeaponEntity* weapon = GetSelectedWeaponEntity();
    if (weapon == nullptr || !weapon->data || isDead)
        return;
    if (weapon->IsAmmoEmpty()) {
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlayWeaponSound(*weapon->data, audioSource.Get(), SoundType::Empty);
        // Looks down from the current slot for a weapon with ammo: from slot 3, with 2 empty and 1
        // loaded, it picks 1. Slot 0 is the fallback even if it is empty too. The call is spent on
        // the switch and fires no shot.
        int slot = 0;
        for (int i = weaponIndex - 1; i >= 0; --i) {
            const WeaponEntity* lower =
                static_cast<std::size_t>(i) < _weaponEntityList.size() ? _weaponEntityList[i].Get() : nullptr;
            if (lower != nullptr && !lower->IsAmmoEmpty()) {
                slot = i;
                break;
            }
        }
        CallSelectWeapon(slot);
        return;
    }
    // The shot turns the body, not the view.
    engine::GameObject* pivot = cameraParent.Get();
    // The pivot's world pose is saved because turning the body carries its children along; without
    // restoring both rotation and position below, the view would jump with the shot.
    const glm::quat pivotRotation =
        pivot != nullptr ? pivot->GetTransform().Rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 pivotPosition = pivot != nullptr ? pivot->GetTransform().Position() : glm::vec3(0.0f);
    weapon->Attack();
    // The body takes the yaw alone, which keeps it upright however the view is tilted. The angle
    // is in degrees, hence the conversion.
    GetGameObject().GetTransform().SetRotation(
        glm::quat(glm::radians(glm::vec3(0.0f, _rotationInput.y, 0.0f))));
    if (pivot != nullptr) {
        pivot->GetTransform().SetRotation(pivotRotation);
        pivot->GetTransform().SetPosition(pivotPosition);
    }
}

// --- Death and respawn on the owner's peer -----------------------------------------------------------

void PlayerCharacterEntity::OnDiedHere(int attackerPID, bool isGrenadeKill) {
    _jumpDeadline = -1.0;
    _viewWeapon.SetVisible(false);
    CancelAim();
    // With no roster entry for the attacker, the menu gets a null killer and the nick stays empty.
    // A fall passes the character's own ID, so the lookup then finds its own entry.
    const BaseCharacterEntity* killer = nullptr;
    std::string killerNick;
    if (RoomPlayersManager* roster = RoomPlayersManager::Instance())
        if (const auto* entry = roster->GetPlayerByID(attackerPID)) {
            killer = entry->baseEntity.Get();
            killerNick = entry->nickname;
        }
    CursorUtil::Show();
    if (MatchHud* hud = MatchHud::Current()) {
        hud->ShowRespawnMenu(killer, isGrenadeKill);
        hud->ShowPrivateMessage(_killedText + " " + RemoteText::Nick(killerNick));
    }
}

void PlayerCharacterEntity::OnRespawnedHere() {
    _jumpDeadline = -1.0;
    // Vertical speed left from before the death would otherwise carry over into the new life.
    _yMovement = 0.0f;
    InitView();
}

} // namespace game
