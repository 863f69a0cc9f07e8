#pragma once
// The part every fighter shares, people and bots: a networked character with hit zones per body
// part, health and armour, a team, up to five weapons and a grenade, armour pieces that protect body
// parts, and a dead-or-alive state.
//
// Every peer holds its own copy of a character's state and keeps it equal to the others by applying
// the same calls (game/session/MESSAGES.md). Damage is computed on the attacker's peer and handed
// to the victim there (CallAddDamage); armour absorbs it point for point, the overflow reaches
// health; out of both the character dies, becomes a rag-doll, and is respawned at its team's spawn
// points later. Main thread only.

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SessionRunner.h"
#include "game/data/ArmorData.h"
#include "game/data/BodyPartType.h"
#include "game/data/ICharacterDefense.h"
#include "game/data/WeaponData.h"
#include "game/session/PlayerTeam.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class CharacterController;
class GameObject;
class Ragdoll;
} // namespace engine

namespace game {

class BodyPart;
class WeaponEntity;

class BaseCharacterEntity : public engine::net::NetworkBehaviour, public ICharacterDefense {
public:
    static constexpr int kWeaponSlots = 5;
    static constexpr int kArmorSlots = 4;

    // --- The template's parts -----------------------------------------------------------------
    engine::Handle<engine::GameObject> cameraParent; // carries the first-person camera
    engine::Handle<engine::GameObject> nickLabel;    // name plate; its first child holds the text
    engine::Handle<engine::CharacterController> characterController;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::AudioSource> audioSource;
    engine::Handle<engine::GameObject> weaponTransform; // parent of the weapon models
    engine::Handle<engine::GameObject> autoJumpPointTr; // origin of the auto-jump probe
    engine::ResourceRef hitEffect;                      // used when the pool has none
    engine::ResourceRef hitFx;
    float minimumX = -85.0f;
    float maximumX = 85.0f;
    float minimumY = -360.0f;
    float maximumY = 360.0f;
    float aimingSpeed = 100.0f;
    float defaultFieldOfViewCamera = 70.0f;
    bool _isAim = false;
    float jumpSpeed = 7.5f;
    float walkSpeed = 5.0f;
    float runSpeed = 7.0f;

    // --- State ------------------------------------------------------------------------------------
    // A copy starts alive and whole until its owner's calls say otherwise (so an empty copy is
    // never taken for one out of health).
    int32_t health = 100;
    int32_t armor = 100;
    int32_t maxArmor = 100;
    int32_t level = 0;
    int32_t exp = 0;
    int32_t weaponIndex = 0;
    bool isDead = false;
    bool isMoving = false;
    bool isRunning = false;
    int32_t _textureIndex = -1;
    int32_t _skinTypeIndex = -1;
    std::vector<std::string> _weaponNameArray;
    std::string _grenadeName;
    std::vector<std::string> _armorNameArray;
    float _armorSpeed = 0.0f;
    PlayerTeam team = PlayerTeam::None;
    engine::Handle<engine::GameObject> headArmorPlaceTr;
    engine::Handle<engine::GameObject> torsoArmorPlaceTr;
    engine::Handle<engine::GameObject> handLArmorPlaceTr;
    engine::Handle<engine::GameObject> handRArmorPlaceTr;
    engine::Handle<engine::GameObject> legLArmorPlaceTr;
    engine::Handle<engine::GameObject> legRArmorPlaceTr;
    std::map<BodyPartType, float> partDefense;
    std::vector<engine::Handle<BodyPart>> bodyParts;
    bool isHaveGrenade = true;
    bool isThrowingGrenade = false;
    bool _initialized = false;
    glm::vec2 _rotationInput{0.0f}; // x pitch, y yaw, degrees
    glm::vec2 _movementInput{0.0f}; // x strafe, y forward
    float _yMovement = 0.0f;
    float _horizontalSpeed = 0.0f;
    glm::vec3 _moveDirection{0.0f};
    glm::vec3 _horizontalVelocity{0.0f};
    std::vector<engine::Handle<WeaponEntity>> _weaponEntityList;
    std::vector<std::shared_ptr<ArmorData>> _armorDataList;
    std::string _playerNick;

    // --- Identity and relations ----------------------------------------------------------------
    // The identifier every message and the roster use: the player number of a person's input
    // authority (-1 without a network object), a bot's own number.
    virtual int32_t OwnerID() const;
    // The player whose peer owns this character's state: the input authority of a person, the host
    // for a bot.
    virtual engine::net::PlayerId OwnerPlayer() const;
    virtual bool IsBot() const { return false; }
    // Is this peer the character's owner (its input authority; the host for a bot)?
    bool IsOwnedHere() const;
    bool IsAlly(const BaseCharacterEntity* other) const;
    bool IsAlly(const BaseCharacterEntity& other) const { return IsAlly(&other); }
    virtual std::string GetNick() const { return "PlaceHolder"; }
    const std::string& Nick() const { return _playerNick; }
    PlayerTeam Team() const { return team; }
    bool IsDead() const { return isDead; }
    bool IsAim() const { return _isAim; }
    glm::vec2& RotationInput() { return _rotationInput; }
    glm::vec2& MovementInput() { return _movementInput; }
    float ArmorSpeed() const { return _armorSpeed; }
    // The title of the weapon in hand (as stored), empty without one.
    std::string SelectedWeaponTitle() const;
    // The local player's identifier on this peer (-1 outside a session).
    static int32_t LocalPlayerId();
    // Turns the body (about the vertical only) to look along the direction.
    void FaceHorizontally(glm::vec3 direction);
    // A bot's attack with the weapon in hand, and the direction of its shots (later kinds of
    // character fill these in; a person's character never makes one).
    virtual void BotAttack(WeaponEntity& weapon) { (void)weapon; }
    virtual glm::vec3 GetShotDirection() const;

    // --- Virtual operations, in slot order ------------------------------------------------------
    virtual void Move() {}
    virtual void Rotate() {}
    virtual void Jump() {}
    virtual void Attack() {}
    virtual void OnClickAim() {}
    virtual void Reload() {}
    virtual void CallSelectWeapon(int index);
    virtual void SelectNextWeapon();
    virtual void SelectPrevWeapon();
    virtual WeaponEntity* GetSelectedWeaponEntity() const;
    virtual const WeaponData* GetSelectedWeaponData() const;
    virtual void CameraRaycast() {}
    virtual void CallAddHealth(int value);
    virtual void CallAddArmor(int value);
    virtual void CallAddClipAmmo();
    virtual void CallAddDamage(int attackerID, int damage, glm::vec3 direction, glm::vec3 hitPoint);
    virtual void CallAddExplosionDamage(int attackerPID, int damage, glm::vec3 explosionForce,
                                        bool isGrenage);
    virtual void CallDie(int killerID);
    virtual void CallDieByExplosion(int attackerPID, glm::vec3 explosionForce, bool isGrenage);
    virtual void CallRespawn();
    PlayerTeam GetTeam() const { return team; }
    float GetPartDefense(BodyPartType part) const override;
    virtual void UpdateNick();
    virtual void CancelAim() { _isAim = false; }
    virtual void PlayAnimationChangeWeapon();
    virtual void CallThrowGrenade();
    virtual void CallMeleeHit();

    // --- Calls ----------------------------------------------------------------------------------
    void CallRespawnRPC() { CallRespawn(); }
    void ShowMessageRpc(const std::string& message);
    void InitStateDataRpc();
    void InitEquipmentRpc(const std::vector<std::string>& weapons, const std::vector<std::string>& armour);
    void UpdateSkinRpc(int skinType, int textureIndex);
    void SetCollidersActiveRpc(bool value);
    void SpawnProjectileRPC(glm::vec3 startPoint, glm::vec3 direction, const std::string& weaponId,
                            int sourcePlayerID);
    void SpawnGrenadeRPC(glm::vec3 startPoint, glm::vec3 direction, const std::string& grenadeId);
    // The nick and team announced with the spawn record, so every peer (a late joiner too) knows
    // the character's side before any call about it arrives.
    static std::vector<std::uint8_t> EncodeSpawnData(const std::string& nick, PlayerTeam team);
    // Reads them from a payload; false (nothing changed) when it is not one.
    bool DecodeSpawnData(std::span<const std::uint8_t> payload);
    // The newcomer's requests, in their order (skin, nick, collider data, equipment, state, room data).
    void SendStateRequests();
    void UpdateRoomDataRequestRpc();

    // --- What the calls do on this peer (the handlers) ------------------------------------------------
    void AddDamagePart(int attackerPID, int damage);
    void ExplosionDamage(int attackerPID, int damage, glm::vec3 explosionForce, bool isGrenage);
    void Die(int attackerPID, bool byExplosion, glm::vec3 explosionForce, bool isGrenage);
    void Respawn();
    void InitStateData();
    void ApplyEquipment(const std::vector<std::string>& weapons, const std::vector<std::string>& armour,
                        int selectIndex);
    void ApplySkin(int skinType, int textureIndex);
    void ApplyNick(const std::string& nick);
    void UpdateNickPart(const std::string& nick);
    void SetCollidersActive(bool value);
    void SetRigidbodyForce(glm::vec3 force);
    void AddHealth(int value);
    void AddArmor(int value);
    void AddClipAmmo();
    void SelectWeapon(int index);
    void ThrowGrenadeAnimation();
    void MeleeHitAnimation();
    void LaunchProjectile(glm::vec3 startPoint, glm::vec3 direction, const std::string& weaponId,
                          int sourcePlayerID);
    void LaunchGrenade(glm::vec3 startPoint, glm::vec3 direction, const std::string& grenadeId);
    void SetMaxAmmoAllWeaponEntity();
    void HitEffect(glm::vec3 direction, glm::vec3 hitPoint);

    // The attachment points of armour by body part (head; torso; both hands; both legs).
    std::vector<engine::GameObject*> ArmorPlaces(BodyPartType part) const;
    engine::Ragdoll* Ragdoll() const;
    // Plays a state of the upper-body layer from its start (when there is an animator).
    void PlayUpperBody(std::string_view state, bool updateAtOnce = false);

    // The body's boxes, its face and the armour it wears, drawn or not (the weapon is apart).
    void SetBodyRenderersEnabled(bool enabled);
    // Hooks of the character template (the weapon models shown or hidden with the body).
    void OnBodyVisible();
    void OnBodyInvisible();

    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

    // What the owner's peer does on a death and a respawn (the respawn menu, the camera, ...).
    virtual void OnDiedHere(int attackerPID, bool isGrenadeKill) {
        (void)attackerPID;
        (void)isGrenadeKill;
    }
    virtual void OnRespawnedHere() {}
    // The weapons and armour were rebuilt (on every peer).
    virtual void OnEquipmentChanged() {}
    // Another weapon is in hand (on every peer).
    virtual void OnWeaponSelected() {}
    // The owner's spawn point for its team; the copies follow the owner's transform.
    glm::vec3 RespawnPoint() const;
    void SetPosition(glm::vec3 position);

    engine::net::RpcResult Send(std::uint16_t call, std::span<const std::uint8_t> payload, bool local,
                                engine::net::RpcTarget target = engine::net::RpcTarget::All());
};

} // namespace game
