/*
 * Runs the shared life of a networked character: damage, death, respawn, equipment, weapon choice,
 * nick and looks. Most actions come as a pair: a sender packs arguments and passes them to Send,
 * and a plain method changes the state on the peer where the call arrives. Damage flows from
 * CallAddDamage or ExplosionDamage through AddDamagePart to Die, which hands the body to the
 * ragdoll, and Respawn hands it back. The flags isDead and weaponIndex are shared by nearly all of
 * these paths, so the order in which they are set matters. IsOwnedHere together with IsBot decides
 * who touches the HUD.
 */
#include "game/characters/BaseCharacterEntity.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/RpcArgsReader.h"
#include "engine/net/RpcArgsWriter.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/Animator.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldLabel.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "game/Scripts/Util/CursorUtil.h"
#include "game/Scripts/Util/PoolManager.h"
#include "game/Scripts/Util/Vibration.h"
#include "game/audio/AudioManager.h"
#include "game/characters/BodyPart.h"
#include "game/characters/CharacterAnimation.h"
#include "game/characters/CharacterCalls.h"
#include "game/characters/CharacterEquipment.h"
#include "game/characters/CharacterWire.h"
#include "game/characters/DamageModel.h"
#include "game/data/GameDataBase.h"
#include "game/session/FusionManager.h"
#include "game/session/MatchHud.h"
#include "game/session/PhotonTeamUtil.h"
#include "game/session/RemoteText.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomSceneManager.h"
#include "game/weapons/EffectPlayback.h"
#include "game/weapons/GrenadeManager.h"
#include "game/weapons/ProjectileLauncher.h"
#include "game/weapons/WeaponEntity.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {
constexpr const char* kChannel = "BaseCharacterEntity";
// Lifetime of a pooled hit effect: HitEffect plays it and schedules its return to the pool after
// this long, so an effect that runs longer is cut off.
constexpr double kHitEffectSeconds = 1.0;
// How long a remote copy stays hidden after a respawn. It has to cover the time the owner's new
// position takes to arrive, or the body is seen travelling from the place of death.
constexpr double kCopyRespawnShowDelay = 0.3;
} // namespace

// --- Identity --------------------------------------------------------------------------------------

int32_t BaseCharacterEntity::OwnerID() const {
    // Gives -1 until the object is spawned, whereas OwnerPlayer reads the authority without that
    // check.
    const engine::net::NetworkObject* object = Object();
    return object != nullptr && object->IsSpawned() ? object->InputAuthority() : -1;
}

// Needs only the network object, spawned or not; kNoPlayer stands for a missing object.
engine::net::PlayerId BaseCharacterEntity::OwnerPlayer() const {
    const engine::net::NetworkObject* object = Object();
    return object != nullptr ? object->InputAuthority() : engine::net::kNoPlayer;
}

// A bot has no player behind it, so the host acts as its owner; a human's character belongs to the
// peer with input authority. Code meant for the person at this screen therefore tests
// IsOwnedHere() && !IsBot(), or the host's HUD would react to its bots.
bool BaseCharacterEntity::IsOwnedHere() const {
    if (IsBot())
        return FusionManager::HasInstance() && FusionManager::Existing()->IsHost();
    return HasInputAuthority();
}

// False for null and outside TeamMatch, even when the team values are equal. In a team match a
// character also counts as its own ally.
bool BaseCharacterEntity::IsAlly(const BaseCharacterEntity* other) const {
    return other != nullptr && FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch &&
           team == other->team;
}

// -1 means there is no session. Since an attacker id can be -1 as well, a comparison with this
// value needs its own check for a non-negative id, as AddDamagePart does.
int32_t BaseCharacterEntity::LocalPlayerId() {
    return FusionManager::HasInstance() ? FusionManager::Existing()->LocalPlayer() : -1;
}

void BaseCharacterEntity::FaceHorizontally(glm::vec3 direction) {
    // A direction that is straight up, straight down or zero has no heading, so the character
    // keeps the one it has.
    if (glm::length(glm::vec2(direction.x, direction.z)) < 1e-6f)
        return;
    // Yaw is measured from +Z towards +X: (0, 0, 1) gives 0 degrees and (1, 5, 0) gives 90, the
    // height being ignored. Pitch and roll are reset to zero by the rotation built from it.
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    GetGameObject().GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, yaw, 0.0f))));
}

glm::vec3 BaseCharacterEntity::GetShotDirection() const {
    return GetGameObject().GetTransform().Forward();
}

std::string BaseCharacterEntity::SelectedWeaponTitle() const {
    const WeaponData* data = GetSelectedWeaponData();
    return data != nullptr ? data->title : std::string();
}

// A part with no entry counts as unarmoured, the same value Awake gives the four known parts.
float BaseCharacterEntity::GetPartDefense(BodyPartType part) const {
    auto it = partDefense.find(part);
    return it != partDefense.end() ? it->second : 0.0f;
}

// Null is a normal answer here: weaponIndex is -1 while ApplyEquipment runs, the list can be
// shorter than the slot count, and a handle can outlive its weapon. Callers have to check.
WeaponEntity* BaseCharacterEntity::GetSelectedWeaponEntity() const {
    if (weaponIndex < 0 || static_cast<std::size_t>(weaponIndex) >= _weaponEntityList.size())
        return nullptr;
    return _weaponEntityList[static_cast<std::size_t>(weaponIndex)].Get();
}

// The pointer is borrowed from the weapon's own `data`. Null covers both no selected weapon and a
// weapon without data.
const WeaponData* BaseCharacterEntity::GetSelectedWeaponData() const {
    const WeaponEntity* weapon = GetSelectedWeaponEntity();
    return weapon != nullptr ? weapon->data.get() : nullptr;
}

// Hands and legs give up to two places, left before right, the head and torso at most one. Places
// that are not set or are already gone are left out, so the entries are never null but the list
// may be empty.
std::vector<engine::GameObject*> BaseCharacterEntity::ArmorPlaces(BodyPartType part) const {
    std::vector<engine::GameObject*> places;
    auto add = [&](const engine::Handle<engine::GameObject>& place) {
        if (engine::GameObject* object = place.Get())
            places.push_back(object);
    };
    switch (part) {
    case BodyPartType::Head:
        add(headArmorPlaceTr);
        break;
    case BodyPartType::Torso:
        add(torsoArmorPlaceTr);
        break;
    case BodyPartType::Hand:
        add(handLArmorPlaceTr);
        add(handRArmorPlaceTr);
        break;
    case BodyPartType::Leg:
        add(legLArmorPlaceTr);
        add(legRArmorPlaceTr);
        break;
    }
    return places;
}

engine::Ragdoll* BaseCharacterEntity::Ragdoll() const {
    return GetGameObject().GetComponent<engine::Ragdoll>();
}

// Restarts the state on the upper body layer with no blend. With updateAtOnce the animator is
// advanced by zero seconds, which applies the new state now rather than at its next regular
// update.
void BaseCharacterEntity::PlayUpperBody(std::string_view state, bool updateAtOnce) {
    if (engine::Animator* body = animator.Get()) {
        body->Play(state, CharacterAnimation::kUpperBodyLayer, 0.0f);
        if (updateAtOnce)
            body->Advance(0.0f);
    }
}

// The nick goes first and the team second, the order DecodeSpawnData reads them in. Change both
// together, or peers will reject or misread the record.
std::vector<std::uint8_t> BaseCharacterEntity::EncodeSpawnData(const std::string& nick, PlayerTeam team) {
    engine::net::RpcArgsWriter args;
    args.String(RemoteText::Clean(nick, RemoteText::kMaxNick)).Int(static_cast<std::int32_t>(team));
    return args.Take();
}

bool BaseCharacterEntity::DecodeSpawnData(std::span<const std::uint8_t> payload) {
    engine::net::RpcArgsReader args(payload);
    const std::string nick = args.String();
    const std::int32_t teamValue = args.Int();
    // The team number comes from another peer, so it is range checked before the cast to
    // PlayerTeam. The check takes Red as the highest value: a team added after it would be refused
    // here until the bound moves.
    if (!args.Ok() || teamValue < 0 || teamValue > static_cast<std::int32_t>(PlayerTeam::Red)) {
        engine::log::Warning(kChannel, "a character's spawn record is not readable");
        return false;
    }
    // Nothing is stored until the whole record has passed, so a bad one leaves the nick and team
    // as they were. The nick is cleaned again because the sender's cleaning can't be relied on.
    _playerNick = RemoteText::Clean(nick, RemoteText::kMaxNick);
    team = static_cast<PlayerTeam>(teamValue);
    return true;
}

// Only the members listed here reach the visitor. Run-time state such as health, team, isDead and
// weaponIndex is set by code and is left out.
void BaseCharacterEntity::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("cameraParent", cameraParent);
    visitor.Field("nickLabel", nickLabel);
    visitor.Field("characterController", characterController);
    visitor.Field("animator", animator);
    visitor.Field("audioSource", audioSource);
    visitor.Field("weaponTransform", weaponTransform);
    visitor.Field("autoJumpPointTr", autoJumpPointTr);
    visitor.Field("hitEffect", hitEffect);
    visitor.Field("hitFx", hitFx);
    visitor.Field("minimumX", minimumX);
    visitor.Field("maximumX", maximumX);
    visitor.Field("minimumY", minimumY);
    visitor.Field("maximumY", maximumY);
    visitor.Field("aimingSpeed", aimingSpeed);
    visitor.Field("defaultFieldOfViewCamera", defaultFieldOfViewCamera);
    visitor.Field("jumpSpeed", jumpSpeed);
    visitor.Field("walkSpeed", walkSpeed);
    visitor.Field("runSpeed", runSpeed);
    visitor.Field("headArmorPlaceTr", headArmorPlaceTr);
    visitor.Field("torsoArmorPlaceTr", torsoArmorPlaceTr);
    visitor.Field("handLArmorPlaceTr", handLArmorPlaceTr);
    visitor.Field("handRArmorPlaceTr", handRArmorPlaceTr);
    visitor.Field("legLArmorPlaceTr", legLArmorPlaceTr);
    visitor.Field("legRArmorPlaceTr", legRArmorPlaceTr);
    visitor.Field("bodyParts", bodyParts);
}

void BaseCharacterEntity::Awake() {
    partDefense = {{BodyPartType::Head, 0.0f},
                   {BodyPartType::Torso, 0.0f},
                   {BodyPartType::Hand, 0.0f},
                   {BodyPartType::Leg, 0.0f}};
    CharacterWire::Bind(*this);
}

void BaseCharacterEntity::OnDestroy() {}

// Common exit for the calls below. Without a network object it returns NotSent and the call is
// simply dropped, and the callers here ignore that result. State changes pass local as true and
// count on their effect on this peer too; the state requests pass false.
engine::net::RpcResult BaseCharacterEntity::Send(std::uint16_t call, std::span<const std::uint8_t> payload,
                                                 bool local, engine::net::RpcTarget target) {
    auto* object = GetGameObject().GetComponent<engine::net::NetworkObject>();
    if (object == nullptr)
        return engine::net::RpcResult::NotSent;
    return object->SendRpc(call, payload, target, local);
}

// --- Health, armour, ammunition ---------------------------------------------------------------------

void BaseCharacterEntity::CallAddHealth(int value) {
    Send(CharacterCalls::CallAddHealthRPC, CharacterWire::Ints({value}), true);
}

void BaseCharacterEntity::CallAddArmor(int value) {
    Send(CharacterCalls::CallAddArmorRPC, CharacterWire::Ints({value}), true);
}

void BaseCharacterEntity::CallAddClipAmmo() {
    Send(CharacterCalls::CallAddClipAmmoRPC, {}, true);
}

void BaseCharacterEntity::AddHealth(int value) {
    // The inner clamp keeps a negative value from acting as damage and a huge one from overflowing
    // the sum; the outer one holds the total in range. With a maximum of 100, health 80 plus 50
    // ends at 100, and 80 plus -20 stays 80.
    health = std::clamp(health + std::clamp(value, 0, DamageModel::kMaxHealth), 0, DamageModel::kMaxHealth);
}

void BaseCharacterEntity::AddArmor(int value) {
    // The same double clamp as AddHealth, but against the character's own maxArmor, which must not
    // be negative because std::clamp needs its lower bound to be no higher than its upper one.
    armor = std::clamp(armor + std::clamp(value, 0, maxArmor), 0, maxArmor);
}

void BaseCharacterEntity::AddClipAmmo() {
    for (const auto& handle : _weaponEntityList)
        if (WeaponEntity* weapon = handle.Get())
            weapon->FillClip(); // the reserve, as FillClip does
    isHaveGrenade = true;
    if (IsOwnedHere() && !IsBot())
        if (MatchHud* hud = MatchHud::Current())
            hud->ShowMaxAmmoAllWeaponEntry();
}

// --- Damage and death ---------------------------------------------------------------------------------

void BaseCharacterEntity::CallAddDamage(int attackerID, int damage, glm::vec3 direction, glm::vec3 hitPoint) {
    // Hits that land on a body already dead are dropped, so they bring no marker, effect or second
    // death.
    if (isDead)
        return;
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    // The attacker may have left or never been in the roster. The melee and team steps are then
    // skipped, while the marker, the effect and the damage call still go ahead.
    const RoomPlayersManager::Player* attacker =
        roster != nullptr ? roster->GetPlayerByID(attackerID) : nullptr;
    BaseCharacterEntity* attackerCharacter = attacker != nullptr ? attacker->baseEntity.Get() : nullptr;
    if (attackerCharacter != nullptr) {
        const WeaponData* weapon = attackerCharacter->GetSelectedWeaponData();
        const bool victimIsMine = HasInputAuthority();
        if (weapon != nullptr && weapon->type == WeaponData::WeaponType::Melee && !victimIsMine) {
            attackerCharacter->PlayUpperBody(CharacterAnimation::kMeleeAttack);
            if (AudioManager* audio = AudioManager::Instance())
                audio->PlayWeaponSound(*weapon, audioSource.Get(), SoundType::Attack);
        }
        if (PhotonTeamUtil::CurrentFriendlyFire && attackerCharacter->team == team &&
            attackerCharacter != this)
            return;
    }
    const bool attackerIsMe =
        FusionManager::HasInstance() && attackerID == FusionManager::Existing()->LocalPlayer();
    // The marker shows before the damage is applied, as feedback to the shooter on this peer
    // alone.
    if (attackerIsMe)
        if (MatchHud* hud = MatchHud::Current())
            hud->ShowHitMarker();
    // The direction is reversed so the effect sprays back against the hit: a shot along (0, 0, 1)
    // gives an effect facing (0, 0, -1).
    HitEffect(-direction, hitPoint);
    Send(CharacterCalls::AddDamagePartRpc, CharacterWire::Ints({attackerID, damage}), true);
    // Reads the values the call above has just changed, so this relies on the damage having been
    // applied locally by the time Send returns. Death needs both health and armour to be used up:
    // 0 health with 5 armour left does not kill.
    if (health <= 0 && armor <= 0)
        CallDie(attackerID);
}

void BaseCharacterEntity::AddDamagePart(int attackerPID, int damage) {
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    const RoomPlayersManager::Player* attacker =
        roster != nullptr ? roster->GetPlayerByID(attackerPID) : nullptr;
    // Damage from an id that is not in the roster is discarded completely, not just left without
    // credit.
    if (attacker == nullptr) {
        engine::log::Warning(kChannel, "Recieved add damage to not inited player");
        return;
    }
    // Negative damage would otherwise work as healing, which has its own path through AddHealth.
    damage = std::max(damage, 0);
    if (IsOwnedHere() && !IsBot()) {
        if (SettingsManager::GetVibration())
            Vibration::VibratePeek();
        // The HUD gets the raw damage, before DamageModel splits it between armour and health. If
        // the attacker has no character, the victim's own position stands in as the source.
        if (MatchHud* hud = MatchHud::Current()) {
            const BaseCharacterEntity* from = attacker->baseEntity.Get();
            hud->GetDamage(damage, from != nullptr ? from->GetGameObject().GetTransform().Position()
                                                   : GetGameObject().GetTransform().Position());
        }
    }
    // The number over the victim, for the attacker (not over one's own character).
    if (attackerPID == LocalPlayerId() && attackerPID >= 0 && !(IsOwnedHere() && !IsBot()))
        if (MatchHud* hud = MatchHud::Current())
            hud->ShowDamageNumber(*this, damage);
    // Health and armour go in together and are both replaced by the result, because the model
    // decides how a hit is shared between them.
    const DamageModel::Vitals after = DamageModel::Apply({health, armor}, damage);
    health = after.health;
    armor = after.armor;
}

void BaseCharacterEntity::CallAddExplosionDamage(int attackerPID, int damage, glm::vec3 explosionForce,
                                                 bool isGrenage) {
    // The writer has to stay alive until Send returns, since Bytes() hands over a view of its
    // buffer. The order of the fields is part of the wire format.
    engine::net::RpcArgsWriter args;
    args.Int(attackerPID).Int(damage).Vec3(explosionForce).Bool(isGrenage);
    Send(CharacterCalls::CallAddExplosionDamageRPC, args.Bytes(), true);
}

void BaseCharacterEntity::ExplosionDamage(int attackerPID, int damage, glm::vec3 explosionForce,
                                          bool isGrenage) {
    // A blast can reach a body that has already died; without this test it would send another
    // death call.
    if (isDead)
        return;
    AddDamagePart(attackerPID, damage);
    // The force is used only for the killing blow, where it pushes the ragdoll. A survivor takes
    // the damage and is not moved by it here.
    if (health <= 0 && armor <= 0)
        CallDieByExplosion(attackerPID, explosionForce, isGrenage);
}

void BaseCharacterEntity::CallDie(int killerID) {
    Send(CharacterCalls::CallDieRPC, CharacterWire::Ints({killerID}), true);
}

void BaseCharacterEntity::CallDieByExplosion(int attackerPID, glm::vec3 explosionForce, bool isGrenage) {
    engine::net::RpcArgsWriter args;
    args.Int(attackerPID).Vec3(explosionForce).Bool(isGrenage);
    Send(CharacterCalls::CallDieByExplosionRPC, args.Bytes(), true);
}

void BaseCharacterEntity::Die(int attackerPID, bool byExplosion, glm::vec3 explosionForce, bool isGrenage) {
    // Several death calls may arrive for one life, for example from two hits close together. Only
    // the first one counts, so the kill is reported once on this peer.
    if (isDead)
        return;
    // Both flags are needed: an explosion that did not come from a grenade still throws the body
    // but is not reported as a grenade kill.
    const bool isGrenadeKill = byExplosion && isGrenage;
    // The kill reaches the match before the dead flag is set.
    if (RoomSceneManager* room = RoomSceneManager::Instance())
        room->KillEvent(attackerPID, OwnerID(), isGrenadeKill);
    // The owner clears what was under way, so a half-finished throw, the fall speed or a queued
    // jump does not carry over into the next life. Other peers only have the name label to hide.
    if (IsOwnedHere()) {
        isThrowingGrenade = false;
        PlayUpperBody(CharacterAnimation::kEmpty);
        _yMovement = 0.0f;
        if (engine::Animator* body = animator.Get())
            body->ResetTrigger(CharacterAnimation::kJump);
        OnDiedHere(attackerPID, isGrenadeKill);
    } else if (engine::GameObject* label = nickLabel.Get()) {
        label->SetActive(false);
    }
    isDead = true;
    SetCollidersActiveRpc(false);
    // The push comes after the call that turns the ragdoll on, because it is meant for a simulated
    // body.
    if (byExplosion)
        SetRigidbodyForce(explosionForce);
}

void BaseCharacterEntity::SetCollidersActiveRpc(bool value) {
    engine::net::RpcArgsWriter args;
    args.Bool(value);
    Send(CharacterCalls::SetCollidersActiveRpc, args.Bytes(), true);
}

// True means alive: the animator and capsule are on and the ragdoll is off. False swaps them, so
// the animation and the physics never both drive the bones.
void BaseCharacterEntity::SetCollidersActive(bool value) {
    if (engine::Ragdoll* doll = Ragdoll())
        doll->SetSimulated(!value);
    if (engine::Animator* body = animator.Get())
        body->SetEnabled(value);
    if (engine::CharacterController* controller = characterController.Get())
        controller->SetEnabled(value); // on copies a capsule that follows the owner's pose
}

void BaseCharacterEntity::SetRigidbodyForce(glm::vec3 force) {
    if (engine::Ragdoll* doll = Ragdoll())
        doll->Push(force);
}

// --- Respawn and state -------------------------------------------------------------------------------

void BaseCharacterEntity::CallRespawn() {
    Send(CharacterCalls::CallRespawnRPC, {}, true);
}

// Without a room the character comes back where it stands.
glm::vec3 BaseCharacterEntity::RespawnPoint() const {
    if (RoomSceneManager* room = RoomSceneManager::Instance())
        return room->GetSpawnPosition(team);
    return GetGameObject().GetTransform().Position();
}

void BaseCharacterEntity::Respawn() {
    GetGameObject().SetActive(true);
    // Alive first: re-reading the equipment selects a weapon, which a dead character does not.
    isDead = false;
    // Armour is filled to maxArmor, which InitStateData sets even for a dead character, so this
    // works for one that was dead when its state was initialised.
    health = DamageModel::kMaxHealth;
    armor = maxArmor;
    if (IsOwnedHere()) {
        CancelAim();
        SetMaxAmmoAllWeaponEntity();
        if (!IsBot()) {
            CursorUtil::Hide();
            if (MatchHud* hud = MatchHud::Current()) {
                hud->ShowGameView();
                hud->ShowMaxAmmoAllWeaponEntry();
                hud->ClearMessages();
            }
        }
        OnRespawnedHere();
        SetPosition(RespawnPoint());
    } else {
        // The copy follows the owner's transform: hide it while it jumps to the spawn point.
        OnBodyInvisible();
        SetBodyRenderersEnabled(false);
        // The delayed action holds a handle and not `this`, because the character may be destroyed
        // before the delay is over; the handle then gives null and the action ends.
        auto self = GetHandleAs<BaseCharacterEntity>();
        CoroutineActions::ExecuteAction(static_cast<float>(kCopyRespawnShowDelay), [self] {
            BaseCharacterEntity* character = self.Get();
            if (character == nullptr)
                return;
            // The body is shown again even if the character died during the delay, so that its
            // ragdoll can be seen. Only the label depends on isDead.
            character->SetBodyRenderersEnabled(true);
            character->OnBodyVisible();
            if (engine::GameObject* label = character->nickLabel.Get();
                label != nullptr && !character->isDead)
                label->SetActive(true);
        });
    }
    // Undoes what Die switched, and comes last so that the owner's capsule comes on at the spawn
    // point and not at the place of death.
    SetCollidersActiveRpc(true);
}

// The controller is off while the transform jumps, so it can't interfere with the move. It is
// turned back on only if it was on before: moving a dead character must not give it a live
// capsule.
void BaseCharacterEntity::SetPosition(glm::vec3 position) {
    engine::CharacterController* controller = characterController.Get();
    const bool enabled = controller != nullptr && controller->IsEnabled();
    if (enabled)
        controller->SetEnabled(false);
    GetGameObject().GetTransform().SetPosition(position);
    if (enabled)
        controller->SetEnabled(true);
}

// Fills the clip and the reserve, unlike the AddClipAmmo pickup, which calls FillClip alone. Both
// give a grenade back.
void BaseCharacterEntity::SetMaxAmmoAllWeaponEntity() {
    for (const auto& handle : _weaponEntityList)
        if (WeaponEntity* weapon = handle.Get()) {
            weapon->FillClip();
            weapon->FillReserve();
        }
    isHaveGrenade = true;
}

void BaseCharacterEntity::InitStateDataRpc() {
    Send(CharacterCalls::InitStateDataRpc, {}, true);
}

void BaseCharacterEntity::InitStateData() {
    // A living character is set to full values whatever it had before, a dead one to zero.
    // maxArmor is set in both cases because Respawn and AddArmor depend on it.
    health = isDead ? 0 : DamageModel::kMaxHealth;
    armor = isDead ? 0 : DamageModel::kMaxArmor;
    maxArmor = DamageModel::kMaxArmor;
}

// --- Equipment, skin, nick ----------------------------------------------------------------------------

void BaseCharacterEntity::InitEquipmentRpc(const std::vector<std::string>& weapons,
                                           const std::vector<std::string>& armour) {
    engine::net::RpcArgsWriter args;
    args.StringArray(weapons).StringArray(armour);
    Send(CharacterCalls::InitEquipmentRpc, args.Bytes(), true);
}

void BaseCharacterEntity::ApplyEquipment(const std::vector<std::string>& weapons,
                                         const std::vector<std::string>& armour, int selectIndex) {
    CharacterEquipment::Apply(*this, weapons, armour);
    // The slot's new weapon shows even when the slot is the one selected before.
    const int previous = weaponIndex;
    // SelectWeapon ignores a request for the slot already selected. If slot 1 was selected and
    // slot 1 is asked for again, the new weapon would never be shown; with -1 in place the request
    // goes through. It also stops SelectWeapon from deselecting a weapon on the strength of the
    // old index.
    weaponIndex = -1;
    // Only the owner's choice travels; every other peer rebuilt and selects on its own.
    if (IsOwnedHere())
        CallSelectWeapon(selectIndex);
    else
        SelectWeapon(selectIndex);
    // Still -1 means the selection was refused, as it is for a dead character or a slot beyond the
    // list. The earlier index returns, clamped so that a previous -1 becomes slot 0.
    if (weaponIndex == -1)
        weaponIndex = std::clamp(previous, 0, kWeaponSlots - 1);
    OnEquipmentChanged();
}

void BaseCharacterEntity::UpdateSkinRpc(int skinType, int textureIndex) {
    Send(CharacterCalls::UpdateSkinRpc, CharacterWire::Ints({skinType, textureIndex}), true);
}

void BaseCharacterEntity::ApplySkin(int skinType, int textureIndex) {
    const engine::ResourceRef texture = GameDataBase::Instance().GetSkinTexture(skinType, textureIndex);
    // An unknown skin leaves the texture and both stored indices alone, so the indices go on
    // describing the look that is shown.
    if (texture.name.empty()) {
        engine::log::Debug(kChannel, "ApplySkin() no skin {} of category {}: the look stays", textureIndex,
                           skinType);
        return;
    }
    _skinTypeIndex = skinType;
    _textureIndex = textureIndex;
    if (engine::CharacterRig* rig = GetGameObject().GetComponent<engine::CharacterRig>())
        rig->SetMainTexture(engine::TextureCache::Load(texture.name));
}

void BaseCharacterEntity::UpdateNick() {
    engine::net::RpcArgsWriter args;
    args.String(RemoteText::Clean(GetNick(), RemoteText::kMaxNick));
    Send(CharacterCalls::UpdateNickRpc, args.Bytes(), true);
}

void BaseCharacterEntity::ApplyNick(const std::string& nick) {
    // The nick is stored before the label is looked at, so it is kept even when the character has
    // no label or the label is to stay hidden.
    _playerNick = RemoteText::Clean(nick, RemoteText::kMaxNick);
    engine::GameObject* label = nickLabel.Get();
    if (label == nullptr)
        return;
    // Players don't see a name over their own character, and a dead one shows none until Respawn
    // brings the label back.
    if (HasInputAuthority() || isDead) {
        label->SetActive(false);
        return;
    }
    UpdateNickPart(_playerNick);
}

// Turns the label on without asking whether the character is dead or local; ApplyNick makes that
// decision first, and a direct caller would have to do the same.
void BaseCharacterEntity::UpdateNickPart(const std::string& nick) {
    engine::GameObject* label = nickLabel.Get();
    if (label == nullptr)
        return;
    label->SetActive(true);
    engine::Transform& transform = label->GetTransform();
    // The text may sit on the label's first child or on the label itself. If neither layout holds
    // a WorldLabel, the text and colour are skipped.
    engine::GameObject* textObject =
        transform.ChildCount() > 0 ? &transform.GetChild(0)->GetGameObject() : label;
    if (auto* text = textObject->GetComponent<engine::WorldLabel>()) {
        RoomPlayersManager* roster = RoomPlayersManager::Instance();
        // Allies exist only in a team match, so in other modes every name gets the red colour.
        const bool ally = FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch &&
                          roster != nullptr && roster->IsAllyToMe(this);
        text->text = RemoteText::Nick(nick);
        text->color = ally ? glm::vec4(0.35f, 0.6f, 1.0f, 1.0f) : glm::vec4(1.0f, 0.3f, 0.25f, 1.0f);
    }
}

void BaseCharacterEntity::ShowMessageRpc(const std::string& message) {
    engine::net::RpcArgsWriter args;
    args.String(RemoteText::Clean(message, RemoteText::kMaxMessage));
    Send(CharacterCalls::ShowMessageRpc, args.Bytes(), true);
}

// Asks for the state a newly arrived peer lacks: skin, nick, colliders, equipment, vitals and room
// data. None of the requests runs here, because the answers have to come from a peer that already
// has the state.
void BaseCharacterEntity::SendStateRequests() {
    for (std::uint16_t call :
         {CharacterCalls::UpdateSkinRequestRpc, CharacterCalls::UpdateNickRequestRpc,
          CharacterCalls::UpdateColliderDataRequestRpc, CharacterCalls::UpdateEquipmentRequestRpc,
          CharacterCalls::UpdateStateRequestRpc, CharacterCalls::UpdateRoomDataRequestRpc})
        Send(call, {}, false);
}

void BaseCharacterEntity::UpdateRoomDataRequestRpc() {
    Send(CharacterCalls::UpdateRoomDataRequestRpc, {}, false);
}

// --- Weapons ----------------------------------------------------------------------------------------

void BaseCharacterEntity::CallSelectWeapon(int index) {
    Send(CharacterCalls::CallSelectWeaponRPC, CharacterWire::Ints({index}), true);
}

// Sends the index unchecked and leaves the limit to SelectWeapon, so there is no wrap-around:
// going past the last slot clamps back to it and changes nothing. SelectPrevWeapon behaves the
// same at slot 0, where -1 becomes 0.
void BaseCharacterEntity::SelectNextWeapon() {
    CallSelectWeapon(weaponIndex + 1);
}

void BaseCharacterEntity::SelectPrevWeapon() {
    CallSelectWeapon(weaponIndex - 1);
}

void BaseCharacterEntity::SelectWeapon(int index) {
    if (isDead)
        return;
    // The index can come from another peer or from a next/previous step, so it is brought into the
    // slot range first. The list may still be shorter than that range, hence the size test that
    // follows.
    index = std::clamp(index, 0, kWeaponSlots - 1);
    if (index == weaponIndex || static_cast<std::size_t>(index) >= _weaponEntityList.size())
        return;
    const bool mine = IsOwnedHere() && !IsBot();
    if (mine) {
        // Aiming belongs to the weapon being put away, so it ends before the switch.
        CancelAim();
        if (MatchHud* hud = MatchHud::Current()) {
            if (weaponIndex >= 0)
                hud->UnSelectWeaponEntry(weaponIndex);
            hud->SelectWeaponEntry(index);
        }
    }
    // The old weapon has to be fetched before weaponIndex changes, since the lookup goes through
    // that index.
    if (WeaponEntity* old = GetSelectedWeaponEntity())
        old->UnSelect();
    weaponIndex = index;
    if (WeaponEntity* selected = GetSelectedWeaponEntity())
        selected->Select();
    PlayAnimationChangeWeapon();
    OnWeaponSelected();
}

void BaseCharacterEntity::PlayAnimationChangeWeapon() {
    engine::Animator* body = animator.Get();
    WeaponEntity* weapon = GetSelectedWeaponEntity();
    if (body == nullptr || weapon == nullptr)
        return;
    body->Play(CharacterAnimation::kChangeWeapon, CharacterAnimation::kUpperBodyLayer, 0.0f);
    // Advancing by zero makes the animator enter the new state, so that the length read next is
    // that of the weapon change and not of whatever played before.
    body->Advance(0.0f);
    weapon->AddCustomTime(body->GetCurrentStateInfo(CharacterAnimation::kUpperBodyLayer).length);
}

void BaseCharacterEntity::CallThrowGrenade() {
    // One throw at a time: isThrowingGrenade blocks another until LaunchGrenade or the owner's
    // death clears it.
    if (!isHaveGrenade || isThrowingGrenade)
        return;
    GrenadeManager::Attack(*this);
    Send(CharacterCalls::CallThrowGrenadeRPC, {}, true);
}

// Puts the held weapon through a fresh selection before the throw plays, and applies the first
// pose at once.
void BaseCharacterEntity::ThrowGrenadeAnimation() {
    if (isDead)
        return;
    if (WeaponEntity* weapon = GetSelectedWeaponEntity()) {
        weapon->UnSelect();
        weapon->Select();
    }
    PlayUpperBody(CharacterAnimation::kThrowGrenade, true);
}

void BaseCharacterEntity::CallMeleeHit() {
    Send(CharacterCalls::CallMeleeHitRPC, {}, true);
}

void BaseCharacterEntity::MeleeHitAnimation() {
    PlayUpperBody(CharacterAnimation::kMeleeAttack);
    // The sound is taken from the weapon in the first slot, whichever slot is selected. An empty
    // list, a dead handle or missing data leaves the swing silent.
    if (!_weaponEntityList.empty())
        if (WeaponEntity* first = _weaponEntityList.front().Get(); first != nullptr && first->data)
            if (AudioManager* audio = AudioManager::Instance())
                audio->PlayWeaponSound(*first->data, audioSource.Get(), SoundType::Attack);
}

void BaseCharacterEntity::SpawnProjectileRPC(glm::vec3 startPoint, glm::vec3 direction,
                                             const std::string& weaponId, int sourcePlayerID) {
    engine::net::RpcArgsWriter args;
    args.Vec3(startPoint).Vec3(direction).String(weaponId).Int(sourcePlayerID);
    Send(CharacterCalls::SpawnProjectileRPC, args.Bytes(), true);
}

void BaseCharacterEntity::SpawnGrenadeRPC(glm::vec3 startPoint, glm::vec3 direction,
                                          const std::string& grenadeId) {
    engine::net::RpcArgsWriter args;
    args.Vec3(startPoint).Vec3(direction).String(grenadeId);
    Send(CharacterCalls::SpawnGrenadeRPC, args.Bytes(), true);
}

void BaseCharacterEntity::LaunchProjectile(glm::vec3 startPoint, glm::vec3 direction,
                                           const std::string& weaponId, int sourcePlayerID) {
    ProjectileLauncher::Shot(*this, startPoint, direction, weaponId, sourcePlayerID);
}

void BaseCharacterEntity::LaunchGrenade(glm::vec3 startPoint, glm::vec3 direction,
                                        const std::string& grenadeId) {
    // The grenade has left the hand, so the next throw is allowed again, provided isHaveGrenade
    // still holds.
    isThrowingGrenade = false;
    ProjectileLauncher::Grenade(*this, startPoint, direction, grenadeId);
}

// --- Looks -------------------------------------------------------------------------------------------

void BaseCharacterEntity::SetBodyRenderersEnabled(bool enabled) {
    // Covers the rig's parts, the face and the armour, with inactive children included so that
    // nothing hidden keeps an outdated setting. Weapon models are left out; OnBodyVisible and
    // OnBodyInvisible switch those, so a caller hiding the whole character needs both.
    if (engine::CharacterRig* rig = GetGameObject().GetComponent<engine::CharacterRig>()) {
        for (engine::MeshRenderer* part : rig->Renderers())
            part->SetEnabled(enabled);
        // The head carries its face too.
        if (engine::Transform* head = rig->GetPart(engine::CharacterRig::Part::Head))
            for (engine::MeshRenderer* renderer :
                 head->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
                renderer->SetEnabled(enabled);
    }
    for (BodyPartType type : {BodyPartType::Head, BodyPartType::Torso, BodyPartType::Hand, BodyPartType::Leg})
        for (engine::GameObject* place : ArmorPlaces(type))
            for (engine::MeshRenderer* renderer : place->GetComponentsInChildren<engine::MeshRenderer>(true))
                renderer->SetEnabled(enabled);
}

void BaseCharacterEntity::OnBodyVisible() {
    for (const auto& handle : _weaponEntityList)
        if (WeaponEntity* weapon = handle.Get())
            weapon->SetModelRenderersEnabled(true);
}

void BaseCharacterEntity::OnBodyInvisible() {
    for (const auto& handle : _weaponEntityList)
        if (WeaponEntity* weapon = handle.Get())
            weapon->SetModelRenderersEnabled(false);
}

void BaseCharacterEntity::HitEffect(glm::vec3 direction, glm::vec3 hitPoint) {
    glm::vec3 point = hitPoint;
    // A hit point of exactly zero is taken as no known point. The effect then goes to the middle
    // of the body: with feet at height 2 and a capsule centre of 0.9, it appears at 2.9.
    if (point == glm::vec3(0.0f)) {
        point = GetGameObject().GetTransform().Position();
        if (const engine::CharacterController* controller = characterController.Get())
            point.y += controller->Center().y;
    }
    // Effects spray along their +Z.
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    // A zero direction can't be normalised, so the effect keeps the identity rotation and sprays
    // along world +Z.
    if (glm::length(direction) > 1e-6f) {
        const glm::vec3 along = glm::normalize(direction);
        // The up vector must not be parallel to the view direction, or the rotation is undefined.
        // Within about 2.6 degrees of vertical, +Z takes over from +Y as up.
        rotation = glm::quatLookAtLH(along, std::abs(along.y) > 0.999f ? glm::vec3(0.0f, 0.0f, 1.0f)
                                                                       : glm::vec3(0.0f, 1.0f, 0.0f));
    }
    if (engine::GameObject* effect = EffectPlayback::Take("HitEffect", hitEffect, point, rotation)) {
        EffectPlayback::Play(*effect);
        EffectPlayback::PoolAfter("HitEffect", *effect, static_cast<float>(kHitEffectSeconds));
    }
    const float volume = SettingsManager::GetSoundVolume(0.5f);
    // No clip is loaded when none is named or the sound is muted. The sound comes from the
    // character's position, not from the hit point.
    if (!hitFx.name.empty() && volume > 0.0f)
        engine::AudioSource::PlayClipAtPoint(engine::AudioClip::Load(hitFx.name),
                                             GetGameObject().GetTransform().Position(), volume);
}

} // namespace game
