#pragma once
// The lobby character as the item records see it: the model that shows an item while the player
// browses the arsenal and wears the equipped skin. The lobby character registers itself with
// Use(this) when it wakes and Use(nullptr) when it goes away; while none is registered the item
// records simply show nothing. Main thread only.

#include "engine/core/FieldVisitor.h"
#include "game/data/BodyPartType.h"

#include <string_view>

namespace game {

class ItemPreview {
public:
    virtual ~ItemPreview() = default;

    // Plays the weapon change ("ChangeWeapon") and takes `weaponPrefab` as the arsenal weapon.
    virtual void ShowArsenalWeapon(const engine::ResourceRef& weaponPrefab) = 0;
    // Puts on the armour piece `id` on `part` (empty: the part bare).
    virtual void EquipArmor(BodyPartType part, std::string_view id) = 0;
    // Shows texture `skinIndex` of skin category `categoryIndex`.
    virtual void SetViewSkin(int categoryIndex, int skinIndex) = 0;

    // Not owned; the registered preview must call Use(nullptr) before it is destroyed.
    static void Use(ItemPreview* preview) { current_ = preview; }
    static ItemPreview* Current() { return current_; }

private:
    static inline ItemPreview* current_ = nullptr;
};

} // namespace game
