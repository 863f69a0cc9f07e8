#include "game/characters/PlayerCharacterEntity.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/CharacterWalkCycle.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/characters/CharacterLocomotion.h"
#include "game/characters/LocalPlayerInput.h"
#include "game/session/FusionManager.h"
#include "game/session/MatchHud.h"
#include "game/session/PhotonTeamUtil.h"
#include "game/session/RemoteText.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomSceneManager.h"

#include <cstdio>
#include <glm/geometric.hpp>

namespace game {

QUARRION_REGISTER_COMPONENT(PlayerCharacterEntity)

void PlayerCharacterEntity::OnBeforeSpawned() {
    team = PhotonTeamUtil::CurrentTeam;
    _playerNick = RemoteText::Clean(PlayerManager::GetNick(), RemoteText::kMaxNick);
    if (auto* object = Object())
        object->SetSpawnPayload(EncodeSpawnData(_playerNick, team));
}

engine::GameObject* PlayerCharacterEntity::CameraParent() const {
    engine::Transform* pivot = GetGameObject().GetTransform().Find("CameraParent");
    return pivot != nullptr ? &pivot->GetGameObject() : nullptr;
}

void PlayerCharacterEntity::Spawned() {
    auto* object = Object();
    OwnerID = object != nullptr ? object->InputAuthority() : 0;
    m_lastPosition = GetGameObject().GetTransform().Position();
    if (IsLocal())
        SetUpOwner();
    else
        SetUpCopy();
    m_setUp = true;
    if (RoomPlayersManager* roster = RoomPlayersManager::Instance())
        roster->UpdateData(*this);
    if (IsLocal()) {
        if (MatchHud* hud = MatchHud::Current()) {
            hud->Init(*this);
            hud->ShowGameView();
        }
        ShowMessageRpc(_playerNick + " " + LocalizationManager::Localize(" entered room"));
    } else {
        // The newcomer's first sight of this character: every other peer answers with its own entry.
        UpdateRoomDataRequestRpc();
        if (RoomSceneManager* room = RoomSceneManager::Instance())
            room->OnNewcomerCharacter(OwnerID);
    }
}

void PlayerCharacterEntity::Despawned() {
    m_setUp = false;
}

void PlayerCharacterEntity::SetUpOwner() {
    if (auto* input = GetGameObject().GetComponent<LocalPlayerInput>())
        input->SetEnabled(true);
    if (auto* controller = GetGameObject().GetComponent<engine::CharacterController>())
        controller->SetEnabled(true);
    if (auto* locomotion = GetGameObject().GetComponent<CharacterLocomotion>()) {
        locomotion->driveEveryFrame = true;
        locomotion->rotationInput.y = GetGameObject().GetTransform().EulerAngles().y;
    }
    // The player's own head is not drawn, so the camera does not look out through it.
    if (auto* rig = GetGameObject().GetComponent<engine::CharacterRig>())
        if (auto* head = rig->GetPart(engine::CharacterRig::Part::Head))
            if (auto* renderer = head->GetGameObject().GetComponent<engine::MeshRenderer>())
                renderer->SetEnabled(false);
    InitCamera();
}

void PlayerCharacterEntity::SetUpCopy() {
    DecodeSpawnData(Object() != nullptr ? Object()->SpawnPayload() : std::span<const std::uint8_t>{});
    if (auto* input = GetGameObject().GetComponent<LocalPlayerInput>())
        input->SetEnabled(false);
    if (auto* controller = GetGameObject().GetComponent<engine::CharacterController>())
        controller->SetEnabled(false); // its owner moves it; here it follows
    if (auto* locomotion = GetGameObject().GetComponent<CharacterLocomotion>())
        locomotion->driveEveryFrame = false;
}

void PlayerCharacterEntity::InitCamera() {
    if (!IsLocal())
        return;
    engine::GameObject* pivot = CameraParent();
    engine::Camera* camera = engine::Camera::Main();
    if (pivot == nullptr || camera == nullptr)
        return;
    engine::Transform& transform = camera->GetGameObject().GetTransform();
    transform.SetParent(&pivot->GetTransform(), false);
    transform.SetLocalPosition(glm::vec3(0.0f, 0.0f, 0.12f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    camera->fieldOfView = 70.0f;
    camera->nearClipPlane = 0.05f;
}

void PlayerCharacterEntity::Update() {
    if (!m_setUp)
        return;
    const engine::Transform& transform = GetGameObject().GetTransform();
    const glm::vec3 position = transform.Position();
    if (IsLocal()) {
        if (auto* input = GetGameObject().GetComponent<LocalPlayerInput>();
            input != nullptr && input->HadInput())
            if (RoomSceneManager* room = RoomSceneManager::Instance())
                room->ResetAfkTimer();
        if (auto* walk = GetGameObject().GetComponent<engine::CharacterWalkCycle>()) {
            const auto* controller = GetGameObject().GetComponent<engine::CharacterController>();
            const glm::vec3 v = controller != nullptr ? controller->Velocity() : glm::vec3(0.0f);
            walk->speed = glm::length(glm::vec2(v.x, v.z));
        }
        // Out of the arena: a death in a hazard, which is the character's own.
        if (!isDead && position.y < kFallDeathHeight)
            CallDieRPC(OwnerID);
    } else if (auto* walk = GetGameObject().GetComponent<engine::CharacterWalkCycle>()) {
        const float dt = engine::Time::Get().DeltaTime();
        const glm::vec3 moved = position - m_lastPosition;
        walk->speed = dt > 0.0f ? glm::length(glm::vec2(moved.x, moved.z)) / dt : 0.0f;
    }
    m_lastPosition = position;
}

void PlayerCharacterEntity::OnDied(int32_t attackerPID) {
    if (!IsLocal())
        return;
    if (auto* controller = GetGameObject().GetComponent<engine::CharacterController>())
        controller->SetEnabled(false);
    const BaseCharacterEntity* killer = nullptr;
    if (RoomPlayersManager* roster = RoomPlayersManager::Instance())
        if (const auto* entry = roster->GetPlayerByID(attackerPID))
            killer = entry->baseEntity.Get();
    if (MatchHud* hud = MatchHud::Current())
        hud->ShowRespawnMenu(killer, false);
}

void PlayerCharacterEntity::OnRespawned() {
    if (!IsLocal())
        return;
    if (RoomSceneManager* room = RoomSceneManager::Instance())
        MoveTo(room->GetSpawnPosition(team));
    if (auto* controller = GetGameObject().GetComponent<engine::CharacterController>())
        controller->SetEnabled(true);
    InitCamera();
    if (MatchHud* hud = MatchHud::Current())
        hud->ShowGameView();
}

void PlayerCharacterEntity::MoveTo(const glm::vec3& position) {
    auto* controller = GetGameObject().GetComponent<engine::CharacterController>();
    const bool enabled = controller != nullptr && controller->IsEnabled();
    if (enabled)
        controller->SetEnabled(false);
    GetGameObject().GetTransform().SetPosition(position);
    if (enabled)
        controller->SetEnabled(true);
    m_lastPosition = position;
}

} // namespace game
