/*
 * Pure arithmetic on the values passed in: nothing is stored between calls, so a caller has to
 * keep the vitals that come back.
 */
#include "game/characters/DamageModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

DamageModel::Vitals DamageModel::Apply(Vitals vitals, int32_t damage) {
    // With armour 30, health 100 and damage 50, armour drops to 0, 20 is left over and health ends
    // at 80.
    int64_t remaining = std::max<int32_t>(damage, 0);
    if (vitals.armor > 0) {
        const int64_t before = vitals.armor;
        vitals.armor = static_cast<int32_t>(std::max<int64_t>(before - remaining, 0));
        remaining = std::max<int64_t>(remaining - before, 0);
    }
    if (vitals.health > 0 && vitals.armor <= 0)
        vitals.health = static_cast<int32_t>(std::max<int64_t>(vitals.health - remaining, 0));
    return vitals;
}

int32_t DamageModel::RoundHalfEven(double value) {
    if (!std::isfinite(value))
        return 0;
    const double rounded = std::nearbyint(value); // the default rounding mode: to nearest, ties to even
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    // The clamp comes before the cast because converting a double outside the int32 range is
    // undefined behaviour.
    return static_cast<int32_t>(std::clamp(rounded, kMin, kMax));
}

int32_t DamageModel::HitDamage(int32_t weaponDamage, float multiplier) {
    return RoundHalfEven(static_cast<double>(weaponDamage) * static_cast<double>(multiplier));
}

} // namespace game
