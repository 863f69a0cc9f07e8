/*
 * Ties one bar slot to a weapon and a character. Init stores the weapon's handle and its index in
 * the character's list, and the button's click sends that index back to the character. Select and
 * UnSelect only change how the slot looks and sounds, while Update redraws the reload bar from the
 * weapon's state. Weapon, image, text and slider are looked up through handles at each use, and
 * whatever is missing is skipped.
 */
#include "game/hud/WeaponEntry.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/data/WeaponData.h"
#include "game/session/RoomSceneManager.h"
#include "game/weapons/WeaponEntity.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(WeaponEntry)

void WeaponEntry::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("iconImage", iconImage);
    visitor.Field("frameImage", frameImage);
    visitor.Field("ammoText", ammoText);
    visitor.Field("button", button);
    visitor.Field("reloadSlider", reloadSlider);
}

// A weapon that is already being destroyed counts as gone, so callers need only a null check.
WeaponEntity* WeaponEntry::Weapon() const {
    WeaponEntity* weapon = _weaponEntity.Get();
    return weapon != nullptr && !weapon->IsDestroying() ? weapon : nullptr;
}

void WeaponEntry::Init(WeaponEntity& weapon, BaseCharacterEntity& character) {
    _weaponEntity = weapon.GetHandleAs<WeaponEntity>();
    if (engine::UiImage* icon = iconImage.Get(); icon != nullptr && weapon.data)
        icon->sprite = weapon.data->icon;
    if (engine::UiImage* frame = frameImage.Get())
        frame->GetGameObject().SetActive(false);
    // The weapon's place in the character's list: the bar is also rebuilt for a whole list at once,
    // when the count no longer tells which weapon came last.
    const auto& list = character._weaponEntityList;
    // A weapon missing from the list gets the last index: 2 in a list of three, and -1 in an empty
    // list, which the click handler ignores.
    const auto found = std::find_if(
        list.begin(), list.end(), [&](const engine::Handle<WeaponEntity>& h) { return h.Get() == &weapon; });
    _index = found != list.end() ? static_cast<int>(found - list.begin()) : static_cast<int>(list.size()) - 1;
    // Wired once per entry, since a second Init would otherwise add a second listener and one
    // click would select twice.
    if (engine::Button* pressed = button.Get(); pressed != nullptr && !_wired) {
        _wired = true;
        auto self = GetHandleAs<WeaponEntry>();
        auto owner = character.GetHandleAs<BaseCharacterEntity>();
        // The listener holds handles, not pointers, so a click after either object is gone does
        // nothing. It reads the index at click time and so follows a later Init.
        pressed->onClick.AddListener([self, owner] {
            WeaponEntry* entry = self.Get();
            BaseCharacterEntity* holder = owner.Get();
            if (entry == nullptr || holder == nullptr || entry->_index < 0)
                return;
            // A click on the bar counts as player activity, even when it picks the weapon already
            // held.
            if (RoomSceneManager* room = RoomSceneManager::Existing())
                room->ResetAfkTimer();
            holder->CallSelectWeapon(entry->_index);
        });
    }
    UpdateAmmo();
}

// For example, 12 rounds in the clip and 90 in reserve give "12/90".
std::string WeaponEntry::AmmoText(const WeaponEntity& weapon) {
    if (!weapon.data || weapon.data->type == WeaponData::WeaponType::Melee)
        return {};
    return fmt::format("{}/{}", weapon.GetAmmoInClip(), weapon.GetAmmoInReserve());
}

// A melee weapon, or one without data, leaves the text untouched rather than emptying it.
void WeaponEntry::UpdateAmmo() {
    const WeaponEntity* weapon = Weapon();
    engine::Text* text = ammoText.Get();
    if (weapon == nullptr || text == nullptr || !weapon->data ||
        weapon->data->type == WeaponData::WeaponType::Melee)
        return;
    text->text = AmmoText(*weapon);
}

void WeaponEntry::Select() {
    _selected = true;
    if (WeaponEntity* weapon = Weapon(); weapon != nullptr && weapon->data)
        if (AudioManager* audio = AudioManager::Instance()) {
            BaseCharacterEntity* holder = weapon->owner.Get();
            audio->PlayWeaponSound(*weapon->data, holder != nullptr ? holder->audioSource.Get() : nullptr,
                                   SoundType::ChangeWeapon);
        }
    // The frame appears even when the weapon is gone or no sound could be played.
    if (engine::UiImage* frame = frameImage.Get())
        frame->GetGameObject().SetActive(true);
}

void WeaponEntry::UnSelect() {
    _selected = false;
    if (engine::UiImage* frame = frameImage.Get())
        frame->GetGameObject().SetActive(false);
    if (engine::Slider* bar = reloadSlider.Get())
        bar->SetValueWithoutNotify(0.0f);
}

void WeaponEntry::Update() {
    engine::Slider* bar = reloadSlider.Get();
    if (bar == nullptr)
        return;
    const WeaponEntity* weapon = Weapon();
    // The percentage is a fraction here: 0.25 fills a quarter of the bar, and values outside 0 to
    // 1 are cut to the ends.
    if (weapon != nullptr && weapon->IsReloading())
        bar->SetValueWithoutNotify(std::clamp(weapon->ReloadPercent(), 0.0f, 1.0f));
    else
        bar->SetValueWithoutNotify(_selected ? 1.0f : 0.0f);
}

} // namespace game
