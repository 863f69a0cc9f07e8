// Weapon silhouettes, drawn lying along x (muzzle to the right, y down) in design units and then
// tilted up across the icon. Parts in the tier's accent colour are the furniture (stock, grip,
// handguard); the rest is metal.

#include "IconStyle.h"
#include "ItemIcons.h"

#include <cmath>
#include <string>
#include <vector>

namespace uiart {

namespace {

using palette::kGunmetal;
using palette::kSteel;

// With y down, a negative angle lifts the right-hand end, here by about 24 degrees.
constexpr float kTilt = -0.42f; // radians, muzzle up and to the right

// Matches any part of the id and is case-sensitive, so "fireaxe" counts as having "axe".
bool Has(const std::string& id, const char* word) {
    return id.find(word) != std::string::npos;
}

// The parts overlap a little so that no gap shows between them: the receiver ends at x 12 and the
// handguard starts at 10. The front sight stands at x 40 to 44, which stays on the barrel even at
// its shortest, 48.
std::vector<IconPart> AssaultRifle(float t, Color accent) {
    const float barrel = 48.0f + 6.0f * t; // stronger rifles are longer
    return {
        {Polygon({{-58, -5}, {-34, -7}, {-34, 5}, {-58, 13}}), accent},
        {Polygon({{-26, 3}, {-17, 3}, {-20, 17}, {-29, 16}}), accent},
        {Polygon({{-6, 3}, {4, 3}, {11, 21}, {1, 25}}), kGunmetal},
        {RoundedBox({-36, -8}, {12, 4}, 2), kGunmetal},
        {RoundedBox({-22, -13}, {-6, -7}, 2), kGunmetal},
        {RoundedBox({10, -7}, {34, 3}, 2), accent},
        {Capsule({34, -3}, {barrel, -3}, 2.2f), kSteel},
        {Polygon({{40, -3}, {44, -3}, {43, -10}, {41, -10}}), kGunmetal},
    };
}

// The barrel grows from 56 to 62 with t. The scope is a tube with a wider block at either end, and
// a small mount from y -11 to -6 ties it to the receiver, whose top is at -7.
std::vector<IconPart> SniperRifle(float t, Color accent) {
    const float barrel = 56.0f + 6.0f * t;
    return {
        {Polygon({{-62, -4}, {-36, -6}, {-36, 6}, {-46, 6}, {-50, 2}, {-56, 2}, {-62, 12}}), accent},
        {Polygon({{-34, 3}, {-26, 3}, {-29, 15}, {-37, 14}}), accent},
        {RoundedBox({-22, 2}, {-12, 12}, 1), kGunmetal},
        {RoundedBox({-38, -7}, {2, 3}, 2), kGunmetal},
        {Capsule({0, -3}, {barrel, -3}, 1.8f), kSteel},
        {RoundedBox({-20, -11}, {-12, -6}, 1), kGunmetal},
        {RoundedBox({-30, -18}, {2, -11}, 3), kGunmetal},
        {RoundedBox({-35, -19}, {-28, -10}, 2), kGunmetal},
        {RoundedBox({0, -20}, {7, -9}, 2), kGunmetal},
    };
}

// The frame's end and the front sight are placed relative to slide, so both follow when it grows
// from 24 to 30.
std::vector<IconPart> Pistol(float t, Color accent) {
    const float slide = 24.0f + 6.0f * t;
    // The trigger guard is a box with a smaller one subtracted. The hole starts at the same y as
    // the outer box, so the ring is open at the top until the frame, which reaches down to y 3,
    // closes it.
    return {
        {Polygon({{-24, -1}, {-9, -1}, {-5, 28}, {-20, 30}}), accent},
        {Subtract(RoundedBox({-10, 0}, {8, 13}, 5), RoundedBox({-6, 0}, {4, 9}, 3)), kGunmetal},
        {RoundedBox({-22, -4}, {slide - 6, 3}, 1), kGunmetal},
        {RoundedBox({-26, -13}, {slide, -2}, 2), kSteel},
        {RoundedBox({-24, -16}, {-19, -12}, 1), kGunmetal},
        {RoundedBox({slide - 6, -16}, {slide - 2, -12}, 1), kGunmetal},
    };
}

std::vector<IconPart> RocketLauncher(float t, Color accent, bool twin) {
    std::vector<IconPart> parts{
        {Polygon({{-64, -13}, {-54, -9}, {-54, 7}, {-64, 11}}), kGunmetal},
        {Polygon({{-14, 6}, {-6, 6}, {-8, 19}, {-16, 19}}), kGunmetal},
        {RoundedBox({6, 6}, {12, 17}, 2), kGunmetal},
        {RoundedBox({-58, -9}, {34, 7}, 4), accent},
        {RoundedBox({-26, -17}, {-12, -9}, 2), kGunmetal},
        {Polygon({{34, -12}, {54 + 4 * t, -1}, {34, 10}}), palette::kRed},
    };
    // The second tube ends 8 short of the first, so both red noses can be seen. Its lower edge at
    // y -9 meets the first tube's upper edge, and it takes in the area of the sight block.
    if (twin) {
        parts.push_back({RoundedBox({-50, -23}, {26, -9}, 4), accent});
        parts.push_back({Polygon({{26, -25}, {42, -16}, {26, -7}}), palette::kRed});
    }
    return parts;
}

// The id picks the shape, and the first matching word wins; an id with none of them gets a short
// knife. The axe and the katana have fixed colours, so the tier's accent shows only on the grips
// of the machete and the knife.
std::vector<IconPart> Melee(const std::string& id, Color accent) {
    if (Has(id, "axe"))
        return {
            {Capsule({-56, 0}, {48, 0}, 3.5f), palette::kWood},
            {Polygon({{28, -4}, {14, -2}, {14, 2}, {28, 4}}), kGunmetal},
            {Polygon({{30, -5}, {50, -24}, {58, -8}, {58, 10}, {50, 24}, {30, 6}}), palette::kRed},
            {Polygon({{52, -18}, {58, -8}, {58, 10}, {52, 20}}), kSteel},
        };
    if (Has(id, "katana")) {
        std::vector<glm::vec2> blade;
        // Traces the upper edge from guard to tip along a parabola that rises from about y -3 to
        // -12 at x 60.
        for (int x = -4; x <= 60; x += 8)
            blade.push_back({static_cast<float>(x), -3.0f - 0.0025f * static_cast<float>(x * x)});
        blade.push_back({68.0f, -14.0f});
        // Comes back along the lower edge, 5 units beneath the upper one. Running in the opposite
        // direction keeps the outline from crossing itself, as Polygon needs its points in order.
        for (int x = 60; x >= -4; x -= 8)
            blade.push_back({static_cast<float>(x), 2.0f - 0.0025f * static_cast<float>(x * x)});
        return {
            {RoundedBox({-40, -3.5f}, {-7, 3.5f}, 2), Hex(0x2A2A33)},
            {Ellipse({-5, 0}, {3.5f, 10}), palette::kGold},
            {Polygon(std::move(blade)), kSteel},
        };
    }
    const bool machete = Has(id, "machete");
    const std::vector<glm::vec2> blade =
        machete ? std::vector<glm::vec2>{{-4, -6}, {42, -9}, {54, -3}, {46, 7}, {-4, 5}}
                : std::vector<glm::vec2>{{-4, -6}, {30, -5}, {44, 0}, {30, 4}, {-4, 4}};
    return {
        {RoundedBox({-32, -5}, {-8, 5}, 3), accent},
        {Circle({-33, 0}, 4.5f), kGunmetal},
        {RoundedBox({-9, -10}, {-4, 10}, 1.5f), kGunmetal},
        {Polygon(blade), kSteel},
    };
}

} // namespace

void PaintWeaponIcon(Canvas& canvas, const IconRequest& request) {
    // Spreads the tiers over 0 to 1, so tier 1 of 3 gives 0.5 and an assault rifle barrel of 51. A
    // single tier gives 0 instead of dividing by zero.
    const float t = request.tierCount > 1
                        ? static_cast<float>(request.tier) / static_cast<float>(request.tierCount - 1)
                        : 0.0f;
    const Color accent = TierColor(request.tier, request.tierCount);
    std::vector<IconPart> parts;
    const std::string& type = request.type;
    if (type == "AssaultRifle") {
        parts = AssaultRifle(t, accent);
    } else if (type == "SniperRifle") {
        parts = SniperRifle(t, accent);
    } else if (type == "Pistols") {
        parts = Pistol(t, accent);
    } else if (type == "RocketLauncher") {
        parts = RocketLauncher(t, accent, Has(request.id, "hydra"));
    } else if (type == "Melee") {
        parts = Melee(request.id, accent);
    } else {
        // An unlisted type gets the placeholder and returns here, so FitParts is not called with
        // an empty list.
        PaintUnknownIcon(canvas);
        return;
    }
    // Pistols stay level while the longer weapons are tilted. The fit has to come before PaintIcon
    // because the parts are still in design units around the origin, with x as low as -64.
    FitParts(canvas, parts, type == "Pistols" ? 0.0f : kTilt, type == "Pistols" ? 18.0f : 12.0f);
    PaintIcon(canvas, parts);
}

} // namespace uiart
