#pragma once
// One weapon in a character's hands, made from its catalogue record when the character's equipment
// is built: its magazine and reserve, its rate of fire, its reloads and its attack. Every attack is
// decided on the peer that owns the character (the player's own peer; the host for a bot); the
// other peers see what it causes through the character's calls.
//
// Note the names of the two refills: FillClip refills the reserve and FillReserve the magazine, as
// the respawn and the ammunition pick-up rely on. Times are game seconds (engine::Time). Main
// thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
}

namespace game {

class BaseCharacterEntity;
class WeaponData;

class WeaponEntity : public engine::Component {
public:
    // Seconds of one pass of the reload animation.
    static constexpr double kReloadCycleSeconds = 1.4;
    // A reload ends when less than this is left.
    static constexpr double kReloadEndMargin = 0.02;
    // How long the muzzle counts as inside a wall after the test found it there.
    static constexpr double kStuckDelay = 0.06;
    static constexpr float kStuckProbeRadius = 0.2f;
    // The aim ray reaches this much past the weapon's distance.
    static constexpr float kAimRayExtra = 4.0f;
    // A shot goes to the aim ray's hit only when that lies within this angle of the ray.
    static constexpr float kMuzzleAngleLimit = 75.0f;
    static constexpr float kCrosshairKick = 5.0f;

    engine::Handle<BaseCharacterEntity> owner;
    engine::Handle<engine::GameObject> muzzleTransform;
    engine::Handle<engine::GameObject> model;
    std::shared_ptr<const WeaponData> data;

    void Init(std::shared_ptr<const WeaponData> weaponData, BaseCharacterEntity& character);

    // The reserve back to its maximum (not the magazine).
    void FillClip();
    // The magazine back to its maximum (not the reserve).
    void FillReserve();
    void Select();
    void UnSelect();
    int32_t GetAmmoInClip() const { return _ammoInClip; }
    int32_t GetAmmoInReserve() const { return _ammoInReserve; }
    // Tests and pick-ups set the counts directly.
    void SetAmmo(int32_t clip, int32_t reserve);
    bool IsAmmoEmpty() const;
    bool IsEnoughAmmo() const;
    bool IsReloading() const { return _isReloading; }
    bool CheckFireTime() const;
    void AddFireTime();
    void AddCustomTime(float time);
    double NextFireTime() const { return _nextFire; }
    void TryAutoReload();
    // (now - start of the last reload) / reload duration.
    float ReloadPercent() const;

    // The owner's fire: rate of fire, rounds, the melee strike or the shot.
    void Attack();
    // Starts a reload of `time` seconds (negative: the record's duration) on the owner's peer.
    void Reload(bool isReload, BaseCharacterEntity* playerCharacterEntity, float time);
    // Is the muzzle inside a wall (a shot from there ends at once)?
    bool CheckStuckInWall();

    // The model shown or hidden with the body (a copy hidden while it moves to its spawn point).
    void SetModelRenderersEnabled(bool enabled);
    // Where shots start: the muzzle, or the weapon itself without one.
    engine::GameObject& Muzzle() const;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "WeaponEntity"; }

protected:
    void OnDestroy() override;

private:
    void PlayerAttack();
    void AfterRoundUsed(bool playEmptySound);
    void RefreshHud() const;
    void StopReload();
    engine::Routine ReloadRoutine(bool isReload, double time);
    static double Now();

    bool _isReloading = false;
    double _startReloadTime = 0.0;
    double _nextFire = 0.0;
    double _finishReloadTime = 0.0;
    int32_t _ammoInClip = 0;
    int32_t _ammoInReserve = 0;
    double _shortDelay = 0.0;
    engine::RoutineHandle _reloadCoroutine;
};

} // namespace game
