// Map cards and loading pictures: a sky, a sun, and three layers of block-stepped terrain in the
// arena's colours with its landmark (Quarry: crane, Foundry: chimneys, Outpost: watchtower, Harbor:
// water and lighthouse, Canyon: mesas). Drawn in 960 x 540 units and scaled to the canvas. Loading
// pictures darken towards the bottom, where the progress bar and hints sit.

#include "IconStyle.h"
#include "ItemIcons.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace uiart {

namespace {

// The colours far, mid and near belong to the three terrain layers from back to front. The seed
// fixes the terrain's shape, so changing it redraws the skyline of that scene.
struct Theme {
    Color skyTop, skyBottom, far, mid, near, accent;
    unsigned seed;
};

Theme ThemeOf(const std::string& scene) {
    if (scene == "Foundry")
        return {Hex(0xD9774A), Hex(0xF6CB86), Hex(0xB98A72), Hex(0x6B4A3A), Hex(0x3E2E28), Hex(0xFF9A3C), 2};
    if (scene == "Outpost")
        return {Hex(0x6FB8DC), Hex(0xF3E4BC), Hex(0xD9C49A), Hex(0xC29D62), Hex(0x94733F), Hex(0x7A5A3A), 3};
    if (scene == "Harbor")
        return {Hex(0x79B4F0), Hex(0xDCEEFF), Hex(0xA9B7C4), Hex(0x7E8891), Hex(0x5A636B), Hex(0xD9463B), 4};
    if (scene == "Canyon")
        return {Hex(0xE98E55), Hex(0xFBD9A3), Hex(0xD29A78), Hex(0xB4532A), Hex(0x7E3A1F), Hex(0xF2B630), 5};
    // A scene without a theme of its own, Quarry included, shares one palette but gets its terrain
    // from its name: "Ab" gives 1 * 31 + 65 = 96, then 96 * 31 + 98 = 3074. The cast keeps bytes
    // above 127 positive where char is signed, and an empty name leaves the seed at 1.
    unsigned seed = 1;
    for (const char ch : scene)
        seed = seed * 31u + static_cast<unsigned char>(ch);
    return {Hex(0x8FC3EA), Hex(0xE7F1F7), Hex(0xB3BCC6), Hex(0x7D8086), Hex(0x55595F), palette::kGold, seed};
}

// Mixes the column number and seed into a repeatable value from 0 to 1, both ends included. The
// arithmetic is unsigned, so overflow wraps in a defined way and each run draws the same terrain.
float Hash(int i, unsigned seed) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u + seed * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// Terrain of block columns `step` wide between heights `low` and `high` (y down).
Shape Steps(float step, float low, float high, unsigned seed, bool flatTops) {
    // The outline starts and ends at y 560 and reaches past both sides, so its bottom and side
    // edges stay outside the 960 x 540 picture. Two points per column give level tops and upright
    // walls. With step 48 the last column is i = 20, ending at x 998.
    std::vector<glm::vec2> points{{-10, 560}};
    float previous = low;
    for (int i = 0; static_cast<float>(i) * step < 970.0f; ++i) {
        float y = low + (high - low) * Hash(i, seed);
        // The shifted seed makes the choice to repeat a height independent of the height itself.
        // Roughly six columns in ten copy their neighbour; the first has none to copy.
        if (flatTops && i > 0 && Hash(i, seed + 7) < 0.6f)
            y = previous; // long flat mesas
        previous = y;
        points.push_back({static_cast<float>(i) * step - 10.0f, y});
        points.push_back({static_cast<float>(i + 1) * step - 10.0f, y});
    }
    points.push_back({970, 560});
    return Polygon(std::move(points));
}

// S scales shapes about the origin from 960 x 540 units to pixels. Softness and gradient ends do
// not pass through S, so they have to be multiplied by k by hand.
void Landmark(Canvas& c, const std::string& scene, const Theme& t, float k) {
    const auto S = [k](Shape s) { return Scale(std::move(s), {0, 0}, k); };
    const Color ink = Lighten(t.near, -0.45f);
    if (scene == "Foundry") {
        for (const float x : {620.0f, 700.0f, 760.0f}) {
            c.Fill(S(RoundedBox({x, 180}, {x + 34, 420}, 2)), ink);
            // Each puff is further right, higher and larger than the last: the first has radius 22
            // at y 160, the fourth 46 at y 58.
            for (int i = 0; i < 4; ++i)
                c.Fill(S(Circle({x + 17 + 18.0f * static_cast<float>(i), 160 - 34.0f * static_cast<float>(i)},
                                22 + 8.0f * static_cast<float>(i))),
                       Hex(0x5A5350, 0.35f), 8.0f * k);
        }
        c.Fill(S(RoundedBox({600, 300}, {820, 420}, 3)), ink);
        c.Fill(S(RoundedBox({640, 330}, {680, 350}, 2)), t.accent);
    } else if (scene == "Outpost") {
        c.Fill(
            S(Union({Capsule({690, 250}, {660, 430}, 5), Capsule({750, 250}, {780, 430}, 5),
                     RoundedBox({670, 200}, {770, 260}, 4), Polygon({{660, 200}, {720, 160}, {780, 200}})})),
            ink);
    } else if (scene == "Harbor") {
        c.Fill(S(RoundedBox({-10, 440}, {970, 560}, 0)),
               VerticalGradient(Hex(0x3B82C4), Hex(0x1E4E80), 440 * k, 540 * k));
        // The remainder staggers the ripples over three rows, at y 470, 490 and 510.
        for (int i = 0; i < 6; ++i)
            c.Fill(S(Capsule(
                       {60.0f + 150.0f * static_cast<float>(i), 470.0f + 20.0f * static_cast<float>(i % 3)},
                       {120.0f + 150.0f * static_cast<float>(i), 470.0f + 20.0f * static_cast<float>(i % 3)},
                       2)),
                   Hex(0xFFFFFF, 0.35f));
        c.Fill(S(Polygon({{776, 500}, {800, 220}, {830, 220}, {854, 500}})), palette::kWhite);
        // Each stripe is a wide box clipped by the tower's own polygon, so it follows the taper.
        // The two polygons must stay identical.
        for (const float y : {260.0f, 340.0f, 410.0f})
            c.Fill(S(Intersect(Polygon({{776, 500}, {800, 220}, {830, 220}, {854, 500}}),
                               RoundedBox({700, y}, {900, y + 30}, 0))),
                   t.accent);
        c.Fill(S(Circle({815, 205}, 16)), Hex(0xFFE38A));
        c.Fill(S(Circle({815, 205}, 60)), Hex(0xFFE38A, 0.25f), 40 * k);
    } else if (scene == "Canyon") {
        // The mesas are the terrain; a bird pair for scale.
        c.Fill(S(Union(Capsule({600, 150}, {612, 158}, 2), Capsule({612, 158}, {624, 150}, 2))), ink);
        c.Fill(S(Union(Capsule({640, 170}, {650, 176}, 2), Capsule({650, 176}, {660, 170}, 2))), ink);
    } else {
        // Quarry and the rest: a crane over the pit.
        c.Fill(S(Union({Capsule({700, 430}, {700, 150}, 6), Capsule({640, 160}, {900, 160}, 5),
                        Capsule({700, 200}, {860, 160}, 3), Capsule({860, 160}, {860, 260}, 1.5f)})),
               t.accent);
        c.Fill(S(RoundedBox({846, 258}, {874, 282}, 2)), ink);
    }
}

} // namespace

void PaintMap(Canvas& c, const IconRequest& request) {
    const Theme t = ThemeOf(request.type);
    // The scale comes from the width alone, so the canvas must be 16:9 to fit: a 384 wide preview
    // gives 0.4, and 540 * 0.4 is its height of 216.
    const float k = c.Size().x / 960.0f;
    const auto S = [k](Shape s) { return Scale(std::move(s), {0, 0}, k); };
    const bool canyon = request.type == "Canyon";

    // Painting runs from back to front, each fill covering the last. The box overshoots the canvas
    // by 10 pixels so that its edges fall outside.
    c.Fill(RoundedBox({-10, -10}, c.Size() + glm::vec2(10), 0),
           VerticalGradient(t.skyTop, t.skyBottom, 0, c.Size().y * 0.75f));
    c.Fill(S(Circle({240, 130}, 110)), Hex(0xFFF4C8, 0.35f), 70 * k);
    c.Fill(S(Circle({240, 130}, 46)), Hex(0xFFF4D8));
    c.Fill(S(Steps(48, 300, 220, t.seed, canyon)), t.far);
    // The offsets 11 and 23 give each layer its own skyline; with one shared seed the layers would
    // rise and fall together.
    c.Fill(S(Steps(40, 380, 290, t.seed + 11, canyon)), t.mid);
    Landmark(c, request.type, t, k);
    // The near layer is painted after the landmark and hides its foot. Its usual tops, between y
    // 420 and 480, would cover most of the water that starts at 440, so the harbour's stay between
    // 505 and 530.
    const bool harbor = request.type == "Harbor"; // a low quay, so the water shows
    const Shape near =
        harbor ? Steps(32, 530, 505, t.seed + 23, false) : Steps(32, 480, 420, t.seed + 23, false);
    c.Fill(S(near), VerticalGradient(t.near, Lighten(t.near, -0.3f), 420 * k, 540 * k));
    c.Fill(S(Outline(near, 3)), Lighten(t.near, 0.15f));
    // The shade goes from clear at 55% of the height to 60% black at the bottom, which is y 297 to
    // 540 on a loading picture.
    if (request.kind == IconKind::MapLoading)
        c.Fill(RoundedBox({-10, -10}, c.Size() + glm::vec2(10), 0),
               VerticalGradient(Hex(0x000000, 0.0f), Hex(0x000000, 0.6f), c.Size().y * 0.55f, c.Size().y));
}

} // namespace uiart
