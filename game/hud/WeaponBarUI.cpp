/*
 * Keeps the list of weapon entries and the current index. InitEntry copies the template under the
 * container and appends a handle, so list positions follow the order of the calls, and the select
 * and lookup methods work on that list. Clear comes before building a new set, or the new entries
 * land behind the old ones. Entries are held by handle, and one that no longer resolves is
 * skipped.
 */
#include "game/hud/WeaponBarUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace game {

QUARRION_REGISTER_COMPONENT(WeaponBarUI)

void WeaponBarUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("weaponBarEntryPrefab", weaponBarEntryPrefab);
    visitor.Field("containerTr", containerTr);
}

WeaponEntry* WeaponBarUI::InitEntry(WeaponEntity& weaponEntity, BaseCharacterEntity& character) {
    engine::GameObject* prefab = weaponBarEntryPrefab.Get();
    engine::GameObject* container = containerTr.Get();
    if (prefab == nullptr || container == nullptr)
        return nullptr;
    engine::Handle<engine::GameObject> made = engine::Instantiate(*prefab, &container->GetTransform());
    if (!made)
        return nullptr;
    made->SetActive(true);
    WeaponEntry* entry = made->GetComponent<WeaponEntry>();
    // A copy without the component is of no use and would stay behind in the container, so it is
    // destroyed again.
    if (entry == nullptr) {
        engine::Destroy(*made);
        return nullptr;
    }
    // The number is taken before the append, so the first entry is named "WeaponEntry (0)".
    made->SetName("WeaponEntry (" + std::to_string(_weaponToolbarEntryList.size()) + ")");
    entry->Init(weaponEntity, character);
    _weaponToolbarEntryList.push_back(entry->GetHandleAs<WeaponEntry>());
    return entry;
}

void WeaponBarUI::Clear() {
    _weaponToolbarEntryList.clear();
    _currentSelectedIndex = -1;
    engine::GameObject* container = containerTr.Get();
    if (container == nullptr)
        return;
    // The children are collected first, so that destroying them cannot disturb the walk over the
    // child list.
    std::vector<engine::GameObject*> children;
    const engine::Transform& parent = container->GetTransform();
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        children.push_back(&parent.GetChild(i)->GetGameObject());
    // The template may itself sit under the container; it is spared because InitEntry still needs
    // it.
    for (engine::GameObject* child : children)
        if (child != weaponBarEntryPrefab.Get())
            engine::Destroy(*child);
}

// The -1 that Clear stores gives null here, as does an index past the end.
WeaponEntry* WeaponBarUI::EntryAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_weaponToolbarEntryList.size()))
        return nullptr;
    return _weaponToolbarEntryList[static_cast<std::size_t>(index)].Get();
}

void WeaponBarUI::SelectEntry(int index) {
    _currentSelectedIndex = index;
    if (WeaponEntry* entry = EntryAt(index))
        entry->Select();
}

// This index becomes the current one too, so a change from 0 to 1 must unselect 0 before selecting
// 1; the other order would leave 0 current.
void WeaponBarUI::UnSelectEntry(int index) {
    _currentSelectedIndex = index;
    if (WeaponEntry* entry = EntryAt(index))
        entry->UnSelect();
}

WeaponEntry* WeaponBarUI::GetSelectedWeaponEntry() const {
    return EntryAt(_currentSelectedIndex);
}

WeaponEntry* WeaponBarUI::GetWeaponEntry(const WeaponEntity& weaponEntity) const {
    for (const auto& handle : _weaponToolbarEntryList)
        if (WeaponEntry* entry = handle.Get(); entry != nullptr && entry->Weapon() == &weaponEntity)
            return entry;
    return nullptr;
}

void WeaponBarUI::ShowMaxAmmoAllWeaponEntry() {
    for (const auto& handle : _weaponToolbarEntryList)
        if (WeaponEntry* entry = handle.Get())
            entry->UpdateAmmo();
}

std::vector<WeaponEntry*> WeaponBarUI::Entries() const {
    std::vector<WeaponEntry*> out;
    for (const auto& handle : _weaponToolbarEntryList)
        if (WeaponEntry* entry = handle.Get())
            out.push_back(entry);
    return out;
}

} // namespace game
