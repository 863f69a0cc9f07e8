/*
 * Picks colours by strength or by material, with all the arithmetic on channels from 0 to 1. Tiers
 * count from 0 for the weakest, and a list of one item or none is treated as the weakest tier.
 */
#include "tools/model-gen/Palette.h"

#include <algorithm>
#include <iterator>

namespace modelgen {

glm::vec4 Lighten(glm::vec4 color, float amount) {
    // The sign picks the target and the size is the share of the way there: -0.15 leaves 85% of
    // each channel, 0.5 goes halfway to white.
    const float t = std::clamp(amount >= 0 ? amount : -amount, 0.0f, 1.0f);
    const float target = amount >= 0 ? 1.0f : 0.0f;
    return {color.r + (target - color.r) * t, color.g + (target - color.g) * t,
            color.b + (target - color.b) * t, color.a};
}

glm::vec4 TierColor(int tier, int tierCount) {
    static constexpr glm::vec4 kTiers[] = {palette::kWood, palette::kOlive, palette::kBlue, palette::kPurple,
                                           palette::kGold};
    constexpr int kCount = static_cast<int>(std::size(kTiers));
    if (tierCount <= 1)
        return kTiers[0];
    // Spread the list over the tiers so the strongest item is always gold.
    const int index = tierCount >= kCount ? (tier * (kCount - 1) + (tierCount - 2)) / (tierCount - 1)
                                          : kCount - tierCount + tier;
    return kTiers[std::clamp(index, 0, kCount - 1)];
}

float TierFraction(int tier, int tierCount) {
    if (tierCount <= 1)
        return 0.0f;
    return std::clamp(static_cast<float>(tier) / static_cast<float>(tierCount - 1), 0.0f, 1.0f);
}

ArmorMaterial ArmorMaterialOf(const std::string& id, int tier) {
    const auto has = [&](const char* word) { return id.find(word) != std::string::npos; };
    // The first match wins and case counts, so the order of these tests matters for an id that
    // holds several of the words.
    if (has("juggernaut"))
        return {Hex(0x3A3F4A), palette::kGold};
    if (has("plate") || has("armored") || has("combat"))
        return {palette::kSteel, Hex(0x5B6470)};
    if (has("tactical") || has("kevlar"))
        return {Hex(0x3F4E5E), Hex(0x242C36)};
    return tier == 0 ? ArmorMaterial{palette::kOlive, Hex(0x4B5628)}
                     : ArmorMaterial{Hex(0x8C7A55), Hex(0x5E5138)};
}

} // namespace modelgen
