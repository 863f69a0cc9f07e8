#pragma once
// One slot of the weapon bar: the weapon's icon, the selection frame, the ammunition ("{0}/{1}",
// magazine and reserve, for ranged weapons only), a reload bar, and a button that selects the
// weapon on the character.
//
// - Init(weapon, character): the icon, the frame hidden, the index of the weapon in the character's
//   weapon list, the button wired to that index, the ammunition shown.
// - Select(): the weapon's change sound on its owner's audio source, the frame shown;
//   UnSelect(): the frame hidden and the reload bar emptied.
// - Every frame: the reload bar follows the weapon's reload while it reloads; it is full while the
//   entry is selected and empty otherwise.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <string>

namespace game {

class BaseCharacterEntity;
class WeaponEntity;

class WeaponEntry : public engine::Component {
public:
    engine::Handle<engine::UiImage> iconImage;
    engine::Handle<engine::UiImage> frameImage;
    engine::Handle<engine::Text> ammoText;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Slider> reloadSlider;

    void Init(WeaponEntity& weapon, BaseCharacterEntity& character);
    void Select();
    void UnSelect();
    void UpdateAmmo();

    WeaponEntity* Weapon() const;
    int Index() const { return _index; }
    bool IsSelected() const { return _selected; }
    // "{0}/{1}" of a ranged weapon, empty for a melee one.
    static std::string AmmoText(const WeaponEntity& weapon);

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "WeaponEntry"; }

protected:
    void Update() override;

private:
    engine::Handle<WeaponEntity> _weaponEntity;
    int _index = -1;
    bool _selected = false;
    bool _wired = false;
};

} // namespace game
