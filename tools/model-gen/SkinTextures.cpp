/*
 * Paints a square skin picture pixel by pixel. PaintSkin picks a Look (a pattern function and a
 * tint) from the request, derives a noise seed, and calls the pattern for each pixel before
 * tinting, clamping and rounding to bytes. The patterns depend only on the pixel and the Context,
 * with no state between calls, so one request paints the same picture each time. The irregular
 * ones draw their variation from Hash, directly or through Noise and Fbm, whose lattice wraps
 * round so that opposite edges of the picture meet.
 */
#include "tools/model-gen/SkinTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <iterator>
#include <numbers>

namespace modelgen {

namespace {

using Rgb = glm::vec3;
constexpr int N = kSkinSize;

// A hash of lattice coordinates, 0..1.
float Hash(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic is needed here: the products overflow and must wrap, and a negative
    // coordinate converts cleanly.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                      static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // Only 24 bits are kept because a float holds them exactly; both 0 and 1 can come out.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// The % operator keeps the sign of i, so the second step lifts negatives: with period 8, -1 gives
// 7 and 8 gives 0. The period must be above zero.
int Wrap(int i, int period) {
    return ((i % period) + period) % period;
}

// Smooth value noise that repeats every `period` cells across the picture.
float Noise(float u, float v, int period, std::uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The smoothing curve is flat at 0 and 1, so neighbouring cells join without a visible crease.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const auto at = [&](int i, int j) { return Hash(Wrap(i, period), Wrap(j, period), seed); };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// The weights add up to 1, which keeps the sum in 0..1, and the doubled periods stay whole
// numbers, so every layer still repeats across the picture.
float Fbm(float u, float v, int period, std::uint32_t seed) {
    return 0.6f * Noise(u, v, period, seed) + 0.3f * Noise(u, v, period * 2, seed + 1) +
           0.1f * Noise(u, v, period * 4, seed + 2);
}

// One of four tones by thresholds on a noise value.
Rgb Tones(float n, const std::array<Rgb, 4>& tones) {
    // Layered noise bunches around the middle, so the thresholds sit close together near 0.5
    // instead of at even quarters; 0.5 itself gives the second tone.
    return n < 0.4f ? tones[0] : n < 0.52f ? tones[1] : n < 0.63f ? tones[2] : tones[3];
}

// Distance from (u, v) to (cu, cv) on the repeating picture.
float WrapDistance(float u, float v, float cu, float cv) {
    // Both points must lie in 0..1. For u = 0.95 and cu = 0.05 the direct gap is 0.9 and the gap
    // across the edge, 0.1, wins.
    float du = std::abs(u - cu), dv = std::abs(v - cv);
    du = std::min(du, 1.0f - du);
    dv = std::min(dv, 1.0f - dv);
    return std::sqrt(du * du + dv * dv);
}

struct Context {
    std::uint32_t seed;
    // Applied by PaintSkin after the pattern returns; the patterns themselves read only the seed.
    Rgb tint; // multiplies the pattern (a light hue)
};

using Pattern = Rgb (*)(int x, int y, const Context& c);

// The centre of a pixel as a fraction of the picture, used for rows as well as columns; pixel 0
// gives 0.5 / 64.
float U(int x) {
    return (static_cast<float>(x) + 0.5f) / static_cast<float>(N);
}

Rgb Fabric(int x, int y, const Context& c) {
    const float weave = ((x + y) % 4 < 2) == (x % 2 == 0) ? 0.04f : -0.03f;
    const float grain = (Fbm(U(x), U(y), 8, c.seed) - 0.5f) * 0.1f;
    return Rgb(0.9f + weave + grain);
}

Rgb Woodland(int x, int y, const Context& c) {
    return Tones(Fbm(U(x), U(y), 4, c.seed), {Rgb(1.0f, 1.0f, 0.95f), Rgb(0.8f, 0.86f, 0.7f),
                                              Rgb(0.66f, 0.6f, 0.5f), Rgb(0.5f, 0.53f, 0.44f)});
}

Rgb Digital(int x, int y, const Context& c) {
    const int cell = 4;
    // Integer division snaps x to its block and the 2 moves to the block's centre: x = 4..7 all
    // sample 6 / 64, so a block has one flat tone.
    const float u = (static_cast<float>(x / cell * cell) + 2.0f) / static_cast<float>(N);
    const float v = (static_cast<float>(y / cell * cell) + 2.0f) / static_cast<float>(N);
    return Tones(Fbm(u, v, 4, c.seed), {Rgb(1.0f, 0.97f, 0.9f), Rgb(0.9f, 0.84f, 0.7f),
                                        Rgb(0.76f, 0.68f, 0.55f), Rgb(0.62f, 0.56f, 0.46f)});
}

Rgb Urban(int x, int y, const Context& c) {
    const int cell = 8;
    const float u = (static_cast<float>(x / cell * cell) + 4.0f) / static_cast<float>(N);
    // Odd block columns are shifted by half a block. Their rows 60..63 sample v = 68 / 64, which
    // the noise wraps to the same place as rows 0..3, so the split block matches across the edge.
    const float v =
        (static_cast<float>((y + (x / cell % 2) * 4) / cell * cell) + 4.0f) / static_cast<float>(N);
    return Tones(Fbm(u, v, 2, c.seed) * 0.7f + Fbm(U(x), U(y), 4, c.seed + 7) * 0.3f,
                 {Rgb(1.0f), Rgb(0.83f, 0.85f, 0.87f), Rgb(0.67f, 0.69f, 0.72f), Rgb(0.52f, 0.54f, 0.57f)});
}

Rgb Tiger(int x, int y, const Context& c) {
    const float wobble = Fbm(U(x), U(y), 4, c.seed) - 0.5f;
    // Five whole waves fit across the picture, so the stripes meet at its sides; the wobble bends
    // them by up to 0.6 of a wave.
    const float s = std::sin(2.0f * std::numbers::pi_v<float> * (U(x) * 5.0f + wobble * 1.2f));
    return s > 0.55f  ? Rgb(0.52f, 0.54f, 0.45f)
           : s > 0.2f ? Rgb(0.74f, 0.74f, 0.62f)
                      : Rgb(0.97f, 0.96f, 0.88f);
}

Rgb Bands(int x, int y, const Context&) {
    (void)x;
    const int band = y % 16;
    if (band == 0 || band == 8)
        return Rgb(0.55f);
    return band < 8 ? Rgb(1.0f) : Rgb(0.72f);
}

Rgb Hazard(int x, int y, const Context&) {
    // x + y is constant along a diagonal, so this gives slanted stripes 8 pixels wide that repeat
    // every 16.
    return ((x + y) / 8) % 2 == 0 ? Rgb(1.0f, 0.95f, 0.72f) : Rgb(0.55f, 0.55f, 0.56f);
}

Rgb Plaid(int x, int y, const Context&) {
    const auto band = [](int i) { return (i % 16 < 6) ? 1.0f : (i % 16 == 10 ? 0.6f : 0.0f); };
    // Stripes of both directions add up: two wide ones crossing give 1 - 0.34 = 0.66.
    const float shade = 1.0f - 0.17f * band(x) - 0.17f * band(y);
    return Rgb(shade, shade * 0.97f, shade * 0.95f);
}

Rgb Splatter(int x, int y, const Context& c) {
    Rgb color(0.96f);
    for (int i = 0; i < 16; ++i) {
        // The second Hash argument gives each spot separate values for its centre, radius and
        // shade. Radii run from 2 to 7 pixels, and where spots overlap the later one shows.
        const float cu = Hash(i, 1, c.seed), cv = Hash(i, 2, c.seed);
        const float r = (2.0f + 5.0f * Hash(i, 3, c.seed)) / static_cast<float>(N);
        if (WrapDistance(U(x), U(y), cu, cv) < r)
            color = Rgb(0.58f + 0.17f * Hash(i, 4, c.seed));
    }
    return color;
}

Rgb Plates(int x, int y, const Context& c) {
    const int cell = 32, px = x % cell, py = y % cell;
    if (px < 2 || py < 2)
        return Rgb(0.45f); // seams
    // Rivets sit at 5 and 28 in each direction. A squared distance of up to 3 makes each a 3 by 3
    // block, clear of the bevel and the dark far edge.
    const bool rivet = (px - 5) * (px - 5) + (py - 5) * (py - 5) <= 3 ||
                       (px - cell + 4) * (px - cell + 4) + (py - 5) * (py - 5) <= 3 ||
                       (px - 5) * (px - 5) + (py - cell + 4) * (py - cell + 4) <= 3 ||
                       (px - cell + 4) * (px - cell + 4) + (py - cell + 4) * (py - cell + 4) <= 3;
    if (rivet)
        return Rgb(0.62f);
    if (px < 4 || py < 4)
        return Rgb(1.0f); // bevel catching the light
    if (px > cell - 3 || py > cell - 3)
        return Rgb(0.7f);
    return Rgb(0.86f + (Fbm(U(x), U(y), 8, c.seed) - 0.5f) * 0.08f);
}

Rgb Scales(int x, int y, const Context&) {
    const int w = 16, h = 8;
    const int row = y / h;
    // The picture holds eight rows, an even number, so the half-scale shift still alternates
    // across the top and bottom edges.
    const int shifted = x + (row % 2) * (w / 2);
    const float cx = static_cast<float>(shifted % w) - static_cast<float>(w) * 0.5f + 0.5f;
    const float cy = static_cast<float>(y % h) + 0.5f;
    // Distance from the middle of the scale's top side, in scale radii: x = 0, y = 7 gives about
    // 1.33 and so falls outside the scale.
    const float d = std::sqrt(cx * cx + cy * cy) / (static_cast<float>(w) * 0.5f);
    if (d > 1.0f) // the scale of the row above shows here
        return Rgb(0.68f);
    return d > 0.85f ? Rgb(0.55f) : Rgb(1.0f - 0.28f * d);
}

Rgb Hexagons(int x, int y, const Context& c) {
    // Cells around the nearest of a lattice of centres (16 px apart, every other row offset by half).
    const float size = 8.0f;
    float best = 1e9f, second = 1e9f;
    int bestId = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const float cx = static_cast<float>(i) * 2.0f * size + static_cast<float>(j % 2) * size;
            const float cy = static_cast<float>(j) * 16.0f;
            const float d = WrapDistance(U(x), U(y), cx / static_cast<float>(N), cy / static_cast<float>(N)) *
                            static_cast<float>(N);
            if (d < best) {
                // The old nearest must move to second before it is overwritten, or the border test
                // below would compare the wrong pair.
                second = best;
                best = d;
                bestId = i + 4 * j;
            } else if (d < second) {
                second = d;
            }
        }
    // On a border the two nearest centres are equally far away, so a small difference marks a line
    // between cells.
    if (second - best < 1.6f)
        return Rgb(0.55f);
    return Rgb(0.86f + 0.1f * Hash(bestId, 0, c.seed));
}

Rgb Ornament(int x, int y, const Context&) {
    // The V shape comes from adding the distance to the middle of a 16-pixel column: x = 8, y = 0
    // gives 0 (dark line), while x = 0, y = 0 gives 8 (pale).
    const int chevron = (y + std::abs(x % 16 - 8)) % 12;
    const Rgb gold(1.0f, 0.86f, 0.5f);
    if (chevron < 2)
        return gold * 0.7f;
    return chevron < 6 ? gold : Rgb(1.0f, 0.95f, 0.78f);
}

struct Look {
    Pattern pattern;
    Rgb tint;
};

// The order matters in these lists: PaintSkin indexes them, so inserting an entry changes the look
// of later skins.
constexpr Look kSoldiers[] = {{Fabric, {0.95f, 0.97f, 1.0f}},
                              {Woodland, {1.0f, 1.0f, 1.0f}},
                              {Digital, {1.0f, 1.0f, 1.0f}},
                              {Urban, {0.97f, 0.98f, 1.0f}},
                              {Tiger, {1.0f, 1.0f, 1.0f}}};
constexpr Look kMercenaries[] = {{Bands, {1.0f, 0.96f, 0.92f}},
                                 {Hazard, {1.0f, 1.0f, 1.0f}},
                                 {Plaid, {1.0f, 0.92f, 0.9f}},
                                 {Splatter, {0.95f, 1.0f, 0.95f}}};
constexpr Look kLegends[] = {{Plates, {0.96f, 0.97f, 1.0f}},
                             {Scales, {0.92f, 1.0f, 0.94f}},
                             {Hexagons, {0.9f, 0.95f, 1.0f}},
                             {Ornament, {1.0f, 1.0f, 1.0f}}};

} // namespace

engine::Image PaintSkin(const ModelRequest& request) {
    const Look* looks = nullptr;
    int count = 0;
    int index = request.skinIndex;
    if (request.type == "soldiers") {
        looks = kSoldiers;
        count = static_cast<int>(std::size(kSoldiers));
    } else if (request.type == "mercenaries") {
        looks = kMercenaries;
        count = static_cast<int>(std::size(kMercenaries));
    } else if (request.type == "legends") {
        looks = kLegends;
        count = static_cast<int>(std::size(kLegends));
    }
    static constexpr Look kAll[] = {kSoldiers[0],    kMercenaries[0], kLegends[0],     kSoldiers[1],
                                    kMercenaries[1], kLegends[1],     kSoldiers[2],    kMercenaries[2],
                                    kLegends[2],     kSoldiers[3],    kMercenaries[3], kLegends[3],
                                    kSoldiers[4]};
    if (looks == nullptr) {
        looks = kAll;
        count = static_cast<int>(std::size(kAll));
        // Only the mixed list is offset by category: category 2, skin 1 becomes 9, which is Urban.
        index += 4 * request.categoryIndex;
    }
    // A negative index would make the remainder negative and read before the list.
    index = std::max(index, 0);
    const Look& look = looks[index % count];
    // Past the end of its list a pattern comes round again with other noise and a shifted hue.
    const int round = index / count;
    // The seed uses the full index, not the remainder. Soldier 6 is Woodland again, as is soldier
    // 1, but with other noise and, in round 1, green scaled by 0.92.
    Context context{static_cast<std::uint32_t>(17 + 31 * index + 101 * request.categoryIndex), look.tint};
    if (round > 0)
        context.tint *= Rgb(1.0f - 0.08f * static_cast<float>(round % 3 == 0),
                            1.0f - 0.08f * static_cast<float>(round % 3 == 1),
                            1.0f - 0.08f * static_cast<float>(round % 3 == 2));

    engine::Image image(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Clamping comes before the byte conversion, which could not hold values outside
            // 0..255.
            const Rgb c = glm::clamp(look.pattern(x, y, context) * context.tint, Rgb(0.0f), Rgb(1.0f));
            image.Set(x, y,
                      {static_cast<std::uint8_t>(std::lround(c.r * 255.0f)),
                       static_cast<std::uint8_t>(std::lround(c.g * 255.0f)),
                       static_cast<std::uint8_t>(std::lround(c.b * 255.0f)), 255});
        }
    return image;
}

} // namespace modelgen
