/*
 * Replaces what a character carries and wears with what two lists of ids name. The weapon and
 * armour managers turn ids into data, templates turn data into objects, and the results are stored
 * on the character itself. Old weapons and armour models go before the new ones come, and the
 * defense and speed figures are reset before they are filled, so the same character can be
 * equipped repeatedly.
 */
#include "game/characters/CharacterEquipment.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/Scripts/Manager/ArmorManager.h"
#include "game/Scripts/Manager/WeaponManager.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/session/MatchHud.h"
#include "game/weapons/WeaponEntity.h"

namespace game {
namespace {

constexpr const char* kChannel = "BaseCharacterEntity";

// Counts down from the last child so the indices still to visit stay valid even if destroying a
// child shortens the list. The place itself stays for the next model.
void RemoveChildren(engine::GameObject& place) {
    engine::Transform& transform = place.GetTransform();
    for (std::size_t i = transform.ChildCount(); i-- > 0;)
        if (engine::Transform* child = transform.GetChild(i))
            engine::Destroy(child->GetGameObject());
}

// The data must not be null; Apply skips such entries before calling. The result is never null: a
// missing holder falls back to the character's root, and a missing model to a bare object.
WeaponEntity* MakeWeapon(BaseCharacterEntity& character, const std::shared_ptr<WeaponData>& data) {
    engine::GameObject* holder = character.weaponTransform.Get();
    engine::Transform* parent =
        holder != nullptr ? &holder->GetTransform() : &character.GetGameObject().GetTransform();
    engine::GameObject* object = nullptr;
    if (!data->weaponPrefab.name.empty())
        if (auto source = engine::Template::Load(data->weaponPrefab.name))
            object = engine::Instantiate(*source, parent).Get();
    if (object == nullptr) {
        // Without a model the weapon still fights; it is only not seen.
        engine::log::Warning(kChannel, "Weapon {} has no model that loads: {}", data->id,
                             data->weaponPrefab.name);
        object = engine::CreateGameObject(data->id, parent).Get();
    }
    // A model may bring its own WeaponEntity; adding one only when none is found avoids a second
    // on the same object.
    auto* weapon = object->GetComponent<WeaponEntity>();
    if (weapon == nullptr)
        weapon = &object->AddComponent<WeaponEntity>();
    return weapon;
}

} // namespace

void CharacterEquipment::Apply(BaseCharacterEntity& character, const std::vector<std::string>& weapons,
                               const std::vector<std::string>& armour) {
    character._weaponNameArray = weapons;
    character._armorNameArray = armour;
    for (const auto& handle : character._weaponEntityList)
        if (WeaponEntity* old = handle.Get()) {
            old->UnSelect();
            engine::Destroy(old->GetGameObject());
        }
    character._weaponEntityList.clear();

    // Bots owned by this peer are left out, since their weapons would otherwise replace the
    // player's own in the weapon bar.
    const bool mine = character.IsOwnedHere() && !character.IsBot();
    MatchHud* hud = mine ? MatchHud::Current() : nullptr;
    if (hud != nullptr)
        hud->ClearWeaponBar();

    const auto weaponData = WeaponManager::GetWeaponDataList(weapons);
    for (std::size_t i = 0; i < weaponData.size(); ++i) {
        const auto& data = weaponData[i];
        // An empty id is an empty slot and passes silently; only an id that names something
        // unknown is worth a warning. If the second of three ids gives no data, the third weapon
        // lands at index 1, in both the list and the weapon bar.
        if (!data) {
            if (i < weapons.size() && !weapons[i].empty())
                engine::log::Warning(kChannel, "You forgot to place new weapon into database? Weapon id:{}",
                                     weapons[i]);
            continue;
        }
        WeaponEntity* weapon = MakeWeapon(character, data);
        weapon->Init(data, character);
        weapon->FillClip();
        weapon->FillReserve();
        weapon->UnSelect();
        character._weaponEntityList.push_back(weapon->GetHandleAs<WeaponEntity>());
        if (hud != nullptr)
            hud->AddWeaponEntry(*weapon);
    }

    character.partDefense = {{BodyPartType::Head, 0.0f},
                             {BodyPartType::Torso, 0.0f},
                             {BodyPartType::Hand, 0.0f},
                             {BodyPartType::Leg, 0.0f}};
    // Speed is summed below with +=, so without this reset each new outfit would add to the bonus
    // of the last.
    character._armorSpeed = 0.0f;
    character._armorDataList.clear();
    // Pieces no longer worn come off.
    for (BodyPartType part : {BodyPartType::Head, BodyPartType::Torso, BodyPartType::Hand, BodyPartType::Leg})
        for (engine::GameObject* place : character.ArmorPlaces(part))
            RemoveChildren(*place);
    const auto armourData = ArmorManager::GetArmorDataList(armour);
    for (std::size_t i = 0; i < armourData.size(); ++i) {
        const auto& data = armourData[i];
        if (!data) {
            if (i < armour.size() && !armour[i].empty())
                engine::log::Warning(kChannel, "You forgot to place new armor into database? Armor id:{}",
                                     armour[i]);
            continue;
        }
        character._armorDataList.push_back(data);
        // Two pieces for one part do not add up in defense: 0.2 followed by 0.3 leaves 0.3. Their
        // speeds do add up. Both are taken before the model loads, so a piece without a model
        // still counts.
        character.partDefense[data->type] = data->defense;
        character._armorSpeed += data->speed;
        if (data->model.name.empty())
            continue;
        auto source = engine::Template::Load(data->model.name);
        if (!source) {
            engine::log::Warning(kChannel, "Armor {} has no model that loads: {}", data->id,
                                 data->model.name);
            continue;
        }
        for (engine::GameObject* place : character.ArmorPlaces(data->type))
            engine::Instantiate(*source, &place->GetTransform());
    }
    character.armor = character.maxArmor;
}

} // namespace game
