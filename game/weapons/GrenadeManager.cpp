/*
 * Runs a throw in two stages: Attack takes the grenade and starts a delayed action, and that
 * action gives it back or releases it through SpawnGrenadeRPC. The character's isHaveGrenade and
 * isThrowingGrenade flags carry the state between the two. The release takes the grenade's id from
 * one cached record shared by all characters, which stays until Reset.
 */
#include "game/weapons/GrenadeManager.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/data/GameDataBase.h"
#include "game/data/GrenadeData.h"
#include "game/session/MatchHud.h"
#include "game/weapons/CombatQueries.h"
#include "game/weapons/WeaponEntity.h"

namespace game {
namespace {

std::shared_ptr<const WeaponData>& Cache() {
    static std::shared_ptr<const WeaponData> cache;
    return cache;
}

// Bots and characters not owned here leave the HUD alone; for the others it shows 1 or 0.
void ShowGrenades(const BaseCharacterEntity& character) {
    if (character.IsBot() || !character.IsOwnedHere())
        return;
    if (MatchHud* hud = MatchHud::Current())
        hud->UpdateGrenadeAmmo(character.isHaveGrenade ? 1 : 0);
}

} // namespace

std::shared_ptr<const WeaponData> GrenadeManager::GrenadeDataCache() {
    // A catalogue without a grenade leaves the cache empty, so the next call looks again.
    if (!Cache())
        if (auto grenade = GameDataBase::Instance().GetGrenade())
            Cache() = grenade->GenerateWeaponData();
    return Cache();
}

void GrenadeManager::Reset() {
    Cache().reset();
}

void GrenadeManager::Attack(BaseCharacterEntity& character) {
    if (!character.isHaveGrenade || character.isThrowingGrenade)
        return;
    character.isThrowingGrenade = true;
    WeaponEntity* weapon = character.GetSelectedWeaponEntity();
    if (weapon != nullptr)
        weapon->AddCustomTime(kFireBlockSeconds);
    character.isHaveGrenade = false;
    ShowGrenades(character);
    // The character or the weapon may be destroyed during the wind-up, so the action holds handles
    // and looks both up again.
    auto self = character.GetHandleAs<BaseCharacterEntity>();
    auto held = weapon != nullptr ? weapon->GetHandleAs<WeaponEntity>() : engine::Handle<WeaponEntity>();
    CoroutineActions::ExecuteAction(kWindUpSeconds, [self, held] {
        BaseCharacterEntity* thrower = self.Get();
        if (thrower == nullptr)
            return;
        WeaponEntity* now = thrower->GetSelectedWeaponEntity();
        // With no weapon at the start `held` is empty; the null check on `now` keeps two nulls
        // from passing as the same weapon.
        if (thrower->isDead || now == nullptr || now != held.Get()) {
            thrower->isHaveGrenade = true;
            thrower->isThrowingGrenade = false;
            ShowGrenades(*thrower);
            return;
        }
        const auto grenade = GrenadeDataCache();
        if (!grenade) {
            thrower->isThrowingGrenade = false;
            return;
        }
        if (thrower->IsBot())
            thrower->SpawnGrenadeRPC(now->Muzzle().GetTransform().Position(), thrower->GetShotDirection(),
                                     grenade->id);
        else
            GrenadeAttack(*thrower);
    });
}

void GrenadeManager::GrenadeAttack(BaseCharacterEntity& character) {
    const auto grenade = GrenadeDataCache();
    WeaponEntity* weapon = character.GetSelectedWeaponEntity();
    if (!grenade || weapon == nullptr) {
        character.isThrowingGrenade = false;
        return;
    }
    engine::GameObject* pivot = character.cameraParent.Get();
    const glm::quat pivotRotation =
        pivot != nullptr ? pivot->GetTransform().Rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 pivotPosition = pivot != nullptr ? pivot->GetTransform().Position() : glm::vec3(0.0f);
    // The ray is read before the turn below, so the turn cannot change the direction of the throw.
    const engine::Ray ray = CombatQueries::ViewRay(character, glm::vec3(0.5f, 0.5f, 0.0f));
    character.FaceHorizontally(ray.direction);
    // Turning the character can carry the pivot along, so its saved pose is put back and the view
    // stays where it was.
    if (pivot != nullptr) {
        pivot->GetTransform().SetRotation(pivotRotation);
        pivot->GetTransform().SetPosition(pivotPosition);
    }
    character.SpawnGrenadeRPC(weapon->Muzzle().GetTransform().Position(), ray.direction, grenade->id);
}

} // namespace game
