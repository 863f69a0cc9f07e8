/*
 * Gives the painters one plain colour value, small functions that derive new colours from it, and
 * the named colours they share. The functions take and return colours by value, so deriving a
 * shade leaves the palette constant as it was.
 */
#pragma once
// Colours of the interface pictures, straight alpha, components 0..1.

#include <algorithm>

namespace uiart {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// Bits above the low 24 are dropped, so opacity comes from `alpha` alone: 0x34405A gives r =
// 52/255, about 0.2, and a = 1.
constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(rgb & 0xFFu) / 255.0f, alpha};
}

inline Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Towards white (amount > 0) or black (amount < 0), alpha kept.
inline Color Lighten(Color c, float amount) {
    // Both targets carry the alpha of `c`, so Mix has no alpha difference to blend. An amount of
    // -0.45 multiplies each colour component by 0.55.
    const Color target = amount >= 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return Mix(c, target, amount >= 0 ? amount : -amount);
}

inline Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

// The game's colour scheme.
namespace palette {
inline constexpr Color kPanelTop = Hex(0x34405A);
inline constexpr Color kPanelBottom = Hex(0x222A3B);
inline constexpr Color kPanelBorder = Hex(0x0E131C);
inline constexpr Color kInk = Hex(0x10151E); // outlines of icons
inline constexpr Color kShadow = Hex(0x000000, 0.35f);
inline constexpr Color kGreen = Hex(0x4CB944); // primary: "battle"
inline constexpr Color kBlue = Hex(0x3B82D6);
inline constexpr Color kGold = Hex(0xF2B630); // "buy"
inline constexpr Color kGrey = Hex(0x8A9099); // disabled
inline constexpr Color kRed = Hex(0xD9463B);
inline constexpr Color kWhite = Hex(0xFFFFFF);
inline constexpr Color kSteel = Hex(0x9AA3AE);
inline constexpr Color kGunmetal = Hex(0x4A525C);
inline constexpr Color kWood = Hex(0x8B5A2B);
inline constexpr Color kOlive = Hex(0x6B7B3A);
inline constexpr Color kDiamond = Hex(0x5FD4F4);
} // namespace palette

} // namespace uiart
