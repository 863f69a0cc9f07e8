#pragma once
// The damage arithmetic of a character: armour absorbs damage point for point until it is gone,
// and only the overflow of the hit that empties it reaches health; neither goes below 0. Hit damage
// is the weapon's damage times the body-part multiplier, rounded to the nearest integer with halves
// going to the even neighbour.

#include <cstdint>

namespace game {

class DamageModel {
public:
    static constexpr int32_t kMaxHealth = 100;
    static constexpr int32_t kMaxArmor = 100;

    struct Vitals {
        int32_t health = 0;
        int32_t armor = 0;
        bool operator==(const Vitals&) const = default;
    };

    // The vitals after `damage` (a negative damage counts as 0).
    static Vitals Apply(Vitals vitals, int32_t damage);
    static bool IsOut(const Vitals& vitals) { return vitals.health <= 0 && vitals.armor <= 0; }
    // Round half to even, as the damage of a hit is rounded; huge values saturate.
    static int32_t RoundHalfEven(double value);
    static int32_t HitDamage(int32_t weaponDamage, float multiplier);
};

} // namespace game
