#pragma once
// The colours of the generated models: the same tiers as the interface's icons (wood, olive, blue,
// purple, gold; the strongest of a list is gold), metals, and the armour materials.

#include <glm/vec4.hpp>
#include <string>

namespace modelgen {

constexpr glm::vec4 Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(rgb & 0xFFu) / 255.0f, alpha};
}

// Towards white (amount > 0) or black (amount < 0), alpha kept.
glm::vec4 Lighten(glm::vec4 color, float amount);

namespace palette {
inline constexpr glm::vec4 kSteel = Hex(0x9AA3AE);
inline constexpr glm::vec4 kGunmetal = Hex(0x4A525C);
inline constexpr glm::vec4 kBlackened = Hex(0x2A2D33);
inline constexpr glm::vec4 kWood = Hex(0x8B5A2B);
inline constexpr glm::vec4 kOlive = Hex(0x6B7B3A);
inline constexpr glm::vec4 kBlue = Hex(0x3A6EA5);
inline constexpr glm::vec4 kPurple = Hex(0x7A4BC2);
inline constexpr glm::vec4 kGold = Hex(0xF2B630);
inline constexpr glm::vec4 kRed = Hex(0xD9463B);
inline constexpr glm::vec4 kGlass = Hex(0x5FD4F4);
inline constexpr glm::vec4 kInk = Hex(0x10151E);
inline constexpr glm::vec4 kEmber = Hex(0xFF8A1E);
} // namespace palette

// Accent of an item by its place in its list (weaker first): wood, olive, blue, purple, gold.
glm::vec4 TierColor(int tier, int tierCount);
// The place in the list as 0 (weakest) .. 1 (strongest).
float TierFraction(int tier, int tierCount);

// What an armour piece is made of, by its id: cloth for the light pieces, kevlar, steel plate, and
// dark plate with gold trim for the juggernaut set.
struct ArmorMaterial {
    glm::vec4 main;
    glm::vec4 trim;
};
ArmorMaterial ArmorMaterialOf(const std::string& id, int tier);

} // namespace modelgen
