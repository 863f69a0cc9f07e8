#pragma once
// The weapon bar of the play view: one WeaponEntry per weapon of the local character, in slot order,
// made from the entry template under the container. The character rebuilds it when its equipment
// arrives and marks entries when it changes weapon. The room's one weapon bar (a scene singleton).

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/Scripts/Util/SceneSingleton.h"
#include "game/hud/WeaponEntry.h"

#include <string>
#include <vector>

namespace game {

class BaseCharacterEntity;
class WeaponEntity;

class WeaponBarUI : public SceneSingleton<WeaponBarUI> {
public:
    engine::Handle<engine::GameObject> weaponBarEntryPrefab; // an inactive entry, copied per weapon
    engine::Handle<engine::GameObject> containerTr;

    // A new entry for the weapon under the container, initialised and appended; null without a
    // template or a container.
    WeaponEntry* InitEntry(WeaponEntity& weaponEntity, BaseCharacterEntity& character);
    // Empties the list and deletes the container's children.
    void Clear();
    // Both store the index as the current one; an index outside the list changes no entry.
    void SelectEntry(int index);
    void UnSelectEntry(int index);
    WeaponEntry* GetSelectedWeaponEntry() const;
    // The first entry holding that weapon, or null.
    WeaponEntry* GetWeaponEntry(const WeaponEntity& weaponEntity) const;
    // Every entry's ammunition text refreshed (after a refill).
    void ShowMaxAmmoAllWeaponEntry();

    std::vector<WeaponEntry*> Entries() const;
    int SelectedIndex() const { return _currentSelectedIndex; }

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "WeaponBarUI"; }

private:
    WeaponEntry* EntryAt(int index) const;

    std::vector<engine::Handle<WeaponEntry>> _weaponToolbarEntryList;
    int _currentSelectedIndex = -1;
};

} // namespace game
