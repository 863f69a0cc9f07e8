/*
 * Keeps a weapon's rounds and clocks and lets attacks through only when they allow it. Attack
 * checks the reload flag and the fire time, then hands a bot's attack to its character and a
 * player's to WeaponAttacks, counting a round here only for the player's ranged shot. An empty
 * magazine leads through TryAutoReload to Reload, whose routine runs over many frames and moves
 * rounds only at its end, so stopping it early changes no counts. Init has to come first, since
 * without a record attacks and reloads do nothing.
 */
#include "game/weapons/WeaponEntity.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/audio/AudioManager.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/characters/CharacterAnimation.h"
#include "game/data/WeaponData.h"
#include "game/session/MatchHud.h"
#include "game/weapons/WeaponAttacks.h"

#include <algorithm>
#include <cmath>

namespace game {

QUARRION_REGISTER_COMPONENT(WeaponEntity)

double WeaponEntity::Now() {
    return engine::Time::Get().CurrentTime();
}

// Sets only the record and the owner. Both counts stay as they are, zero on a new weapon, until a
// refill or SetAmmo is called.
void WeaponEntity::Init(std::shared_ptr<const WeaponData> weaponData, BaseCharacterEntity& character) {
    data = std::move(weaponData);
    owner = character.GetHandleAs<BaseCharacterEntity>();
}

void WeaponEntity::FillClip() {
    if (data)
        _ammoInReserve = data->maxReserveAmmo;
}

void WeaponEntity::FillReserve() {
    if (data)
        _ammoInClip = data->maxAmmo;
}

void WeaponEntity::SetAmmo(int32_t clip, int32_t reserve) {
    _ammoInClip = clip;
    _ammoInReserve = reserve;
}

void WeaponEntity::Select() {
    if (engine::GameObject* shown = model.Get())
        shown->SetActive(true);
    if (_ammoInClip <= 0) {
        _ammoInClip = 0;
        TryAutoReload();
    }
}

void WeaponEntity::UnSelect() {
    StopReload();
    if (engine::GameObject* shown = model.Get())
        shown->SetActive(false);
}

// A stopped routine never reaches its own last lines, so the flag must be cleared here. Left true,
// it would block Attack and make the next ReloadRoutine return at once.
void WeaponEntity::StopReload() {
    if (_reloadCoroutine.IsRunning())
        engine::StopRoutine(_reloadCoroutine);
    _reloadCoroutine = {};
    _isReloading = false;
}

void WeaponEntity::OnDestroy() {
    StopReload();
}

bool WeaponEntity::IsAmmoEmpty() const {
    return _ammoInClip == 0 && _ammoInReserve == 0 && !(data && data->unlimitAmmo);
}

bool WeaponEntity::IsEnoughAmmo() const {
    return _ammoInClip > 0 || (data && data->unlimitAmmo);
}

bool WeaponEntity::CheckFireTime() const {
    return Now() > _nextFire;
}

// Despite its name, fireRate is used as the seconds between attacks: 0.1 at time 20.0 allows the
// next one after 20.1.
void WeaponEntity::AddFireTime() {
    _nextFire = Now() + static_cast<double>(data ? data->fireRate : 0.0f);
}

// Replaces the pending fire time instead of adding to it, so a short time can also bring the next
// attack forward.
void WeaponEntity::AddCustomTime(float time) {
    _nextFire = Now() + static_cast<double>(time);
}

// The result is not clamped and uses the record's duration, even if Reload was given another time.
// With a duration of 2 it is 0.25 half a second after the start, and it grows past 1 once the
// reload is over. A duration of zero counts as complete, which avoids the division.
float WeaponEntity::ReloadPercent() const {
    if (!data || data->reloadDuration <= 0.0f)
        return 1.0f;
    return static_cast<float>((Now() - _startReloadTime) / static_cast<double>(data->reloadDuration));
}

void WeaponEntity::TryAutoReload() {
    if (SettingsManager::GetAutoReload())
        Reload(true, owner.Get(), -1.0f);
}

void WeaponEntity::Attack() {
    if (_isReloading || !data)
        return;
    if (!CheckFireTime())
        return;
    // Charged before the rounds are checked, so attempts with an empty magazine, and their sound,
    // are paced like real shots.
    AddFireTime();
    BaseCharacterEntity* holder = owner.Get();
    if (IsEnoughAmmo()) {
        if (holder != nullptr && holder->IsBot())
            holder->BotAttack(*this);
        else
            PlayerAttack();
        return;
    }
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayWeaponSound(*data, holder != nullptr ? holder->audioSource.Get() : nullptr,
                               SoundType::Empty);
    _ammoInClip = 0;
    TryAutoReload();
}

void WeaponEntity::PlayerAttack() {
    if (data->type == WeaponData::WeaponType::Melee) {
        WeaponAttacks::MeleeStrike(*this);
        return;
    }
    WeaponAttacks::RangedShot(*this);
    if (SettingsManager::GetVibration())
        WeaponAttacks::ShotVibration();
    // Unlimited ammunition lets a shot through at 0 rounds; the count then drops to -1 and
    // AfterRoundUsed brings it back to 0.
    --_ammoInClip;
    AfterRoundUsed(true);
    RefreshHud();
}

void WeaponEntity::AfterRoundUsed(bool playEmptySound) {
    if (_ammoInClip > 0)
        return;
    _ammoInClip = 0;
    if (playEmptySound)
        if (AudioManager* audio = AudioManager::Instance()) {
            const BaseCharacterEntity* holder = owner.Get();
            audio->PlayWeaponSound(*data, holder != nullptr ? holder->audioSource.Get() : nullptr,
                                   SoundType::Empty);
        }
    TryAutoReload();
}

// Only a human player's weapon on the peer that owns the character may write to the display;
// otherwise a bot's rounds could show up there.
void WeaponEntity::RefreshHud() const {
    const BaseCharacterEntity* holder = owner.Get();
    if (holder == nullptr || holder->IsBot() || !holder->IsOwnedHere())
        return;
    if (MatchHud* hud = MatchHud::Current())
        hud->UpdateAmmo(*this);
}

void WeaponEntity::Reload(bool isReload, BaseCharacterEntity* playerCharacterEntity, float time) {
    if (!data || _ammoInClip == data->maxAmmo)
        return;
    const double duration = static_cast<double>(time < 0.0f ? data->reloadDuration : time);
    // One reload at a time: a second call neither restarts the clock nor replays the animation.
    if (_reloadCoroutine.IsRunning())
        return;
    if (BaseCharacterEntity* holder = owner.Get())
        holder->PlayUpperBody(CharacterAnimation::kReload);
    _startReloadTime = Now();
    _reloadCoroutine = engine::StartRoutine(*this, ReloadRoutine(isReload, duration));
    if (playerCharacterEntity != nullptr && playerCharacterEntity->IsAim())
        playerCharacterEntity->CancelAim();
}

engine::Routine WeaponEntity::ReloadRoutine(bool isReload, double time) {
    // Nothing to load ends the routine before the flag is set, so an empty reserve does not hold
    // up firing.
    if (_isReloading || _ammoInReserve <= 0)
        co_return;
    _isReloading = true;
    _finishReloadTime = Now() + time;
    double remaining = time;
    BaseCharacterEntity* holder = owner.Get();
    AudioManager* audio = AudioManager::Instance();
    if (audio != nullptr)
        audio->PlayWeaponSound(*data, holder != nullptr ? holder->audioSource.Get() : nullptr,
                               SoundType::ClipOut);
    // Rounds the number of animation passes up so that whole passes fill the reload. A reload of 3
    // s gives ceil(3 / 1.4) = 3 passes of 1 s each.
    const double cycles = std::ceil(time / kReloadCycleSeconds);
    double clipInLength = -1.0;
    if (!data->clipInFx.name.empty())
        if (auto clip = engine::AudioClip::Load(data->clipInFx.name))
            clipInLength = clip->Length();
    bool firstFrame = true;
    while (remaining > kReloadEndMargin) {
        // Looked up again on each pass, because the character may have been destroyed while the
        // routine was waiting.
        holder = owner.Get();
        if (firstFrame) {
            firstFrame = false;
            if (clipInLength > 0.0 && remaining < clipInLength && audio != nullptr)
                audio->PlayWeaponSound(*data, holder != nullptr ? holder->audioSource.Get() : nullptr,
                                       SoundType::ClipIn);
        }
        remaining -= static_cast<double>(engine::Time::Get().DeltaTime());
        if (holder != nullptr)
            if (engine::Animator* body = holder->animator.Get()) {
                // Sets the animation's position from the time left. With 3 s, 3 passes and 2.5 s
                // remaining, 1 - 2.5 is -1.5, and taking away its floor of -2 leaves 0.5, the
                // middle of the first pass. The loop runs only for a time above the end margin, so
                // the division never meets zero.
                double held = 1.0 - remaining * cycles / time;
                held -= std::floor(held);
                body->Play(CharacterAnimation::kReload, CharacterAnimation::kUpperBodyLayer,
                           static_cast<float>(held));
            }
        co_await engine::NextFrame();
    }
    holder = owner.Get();
    if (holder != nullptr)
        if (engine::Animator* body = holder->animator.Get())
            body->Play(CharacterAnimation::kReload, CharacterAnimation::kUpperBodyLayer, 1.0f);
    // With isReload false the routine only plays the animation and waits; the counts stay as they
    // were.
    if (isReload) {
        // Rounds left in the magazine go back to the reserve first, so none are lost. For a
        // magazine of 30 holding 10, a reserve of 50 becomes 60 and ends as 30 and 30; a reserve
        // of 5 becomes 15 and ends as 15 and 0.
        if (_ammoInClip > 0)
            _ammoInReserve += _ammoInClip;
        if (_ammoInReserve < data->maxAmmo) {
            _ammoInClip = _ammoInReserve;
            _ammoInReserve = 0;
        } else {
            _ammoInClip = data->maxAmmo;
            _ammoInReserve -= data->maxAmmo;
        }
        RefreshHud();
    }
    _isReloading = false;
    _reloadCoroutine = {};
}

bool WeaponEntity::CheckStuckInWall() {
    const double now = Now();
    // A positive result is kept for a short while without probing again: found at 10.00, it holds
    // until 10.06, even if the muzzle has come free. A negative result is not kept, so the next
    // call probes anew.
    if (now < _shortDelay)
        return true;
    const glm::vec3 muzzle = Muzzle().GetTransform().Position();
    const glm::vec3 grip = GetGameObject().GetTransform().Position();
    // Anything on layer "Default" between the muzzle and the grip (a collider takes its object's layer).
    if (!engine::Physics::CheckCapsule(muzzle, grip, kStuckProbeRadius,
                                       engine::Layers::Bit(engine::Layers::kDefault),
                                       engine::QueryTriggerInteraction::Ignore))
        return false;
    _shortDelay = now + kStuckDelay;
    return true;
}

// Switches renderers rather than the object, so the active state set by Select and UnSelect is
// left alone. Without a model it covers the whole weapon object.
void WeaponEntity::SetModelRenderersEnabled(bool enabled) {
    engine::GameObject* shown = model.Get();
    engine::GameObject& root = shown != nullptr ? *shown : GetGameObject();
    for (engine::MeshRenderer* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->SetEnabled(enabled);
}

// Returns a reference and falls back to the weapon's own object, so callers need no null check
// when the muzzle is unset or destroyed.
engine::GameObject& WeaponEntity::Muzzle() const {
    engine::GameObject* muzzle = muzzleTransform.Get();
    return muzzle != nullptr ? *muzzle : GetGameObject();
}

void WeaponEntity::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("muzzleTransform", muzzleTransform);
    visitor.Field("model", model);
}

} // namespace game
