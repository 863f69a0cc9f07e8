/*
 * Builds weapons out of coloured boxes and wraps them in template documents. BuildWeaponModel
 * works out the request's Tier, and WeaponKindOf selects the builder that fills a WeaponModel:
 * straight boxes go into body, angled pieces into parts, and the front point into muzzle. In the
 * builders y points up, z runs forward to the muzzle and positive x is the right side.
 * WeaponTemplate then turns a finished model into JSON, keeping the muzzle as a child object that
 * draws nothing.
 */
#include "tools/model-gen/WeaponModels.h"

#include "tools/model-gen/Palette.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace modelgen {

namespace {

using palette::kBlackened;
using palette::kGunmetal;
using palette::kSteel;

// A case-sensitive search anywhere in the text, so "axe" also matches inside a longer id.
bool Has(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// The tier's colour and how far up its list the weapon is (0 weakest .. 1 strongest).
struct Tier {
    glm::vec4 accent;
    // Builders use t for sizes that grow smoothly, and index or top to switch whole pieces on.
    float t;
    int index;
    bool top; // the strongest of its list
};

// A weapon alone in its list never counts as top, although its tier equals tierCount - 1; tier 4
// of 5 does.
Tier TierOf(const ModelRequest& request) {
    return {TierColor(request.tier, request.tierCount), TierFraction(request.tier, request.tierCount),
            request.tier, request.tierCount > 1 && request.tier == request.tierCount - 1};
}

// A box grip hanging below the origin, raked back by `rake` degrees.
TiltedPart Grip(const char* name, glm::vec3 top, glm::vec3 size, float rake, glm::vec4 color) {
    // The part's origin is the top of the grip and the box hangs half its height below it, so
    // tilting swings the lower end while the top stays in place.
    TiltedPart grip{name, top, {rake, 0, 0}, {}};
    grip.boxes.Add({0, -size.y * 0.5f, 0}, size, color);
    return grip;
}

// In these builders AddAlongZ takes the centre x and y, width, height, start z, end z and colour,
// while Add takes a centre and a size. A piece meant to show on another is made slightly larger or
// set slightly outside it, because faces in the same plane would flicker.
WeaponModel AssaultRifle(const Tier& tier) {
    WeaponModel m;
    BoxModel& b = m.body;
    // The barrel, muzzle device and muzzle point all derive from this value, so a longer barrel
    // moves them together.
    const float barrelEnd = 0.52f + 0.06f * tier.t;
    // Stock and butt pad.
    b.AddAlongZ(0, 0.04f, 0.044f, 0.085f, -0.33f, -0.1f, tier.accent);
    b.AddAlongZ(0, 0.075f, 0.04f, 0.02f, -0.3f, -0.12f, Lighten(tier.accent, 0.12f)); // comb
    b.AddAlongZ(0, 0.035f, 0.05f, 0.1f, -0.345f, -0.33f, kBlackened);
    // Receiver, dust cover, rear sight rail, charging handle, ejection port.
    b.AddAlongZ(0, 0.06f, 0.054f, 0.08f, -0.1f, 0.2f, kGunmetal);
    // The receiver's top is at 0.06 + 0.04 = 0.1, and this cover's underside is at 0.107 - 0.007,
    // so it rests exactly on it.
    b.AddAlongZ(0, 0.107f, 0.022f, 0.014f, -0.07f, 0.17f, kBlackened);
    b.AddAlongZ(0.034f, 0.085f, 0.014f, 0.012f, 0.02f, 0.05f, kSteel);
    // Placed on the right side only: it reaches x = 0.03, while the receiver ends at 0.027.
    b.AddAlongZ(0.028f, 0.065f, 0.004f, 0.022f, 0.06f, 0.13f, kBlackened);
    // Trigger and its guard.
    b.AddAlongZ(0, 0.0f, 0.012f, 0.008f, 0.0f, 0.075f, kBlackened);
    b.Add({0, 0.008f, 0.034f}, {0.006f, 0.024f, 0.008f}, kSteel);
    // Handguard with vents, gas block and front sight.
    b.AddAlongZ(0, 0.058f, 0.062f, 0.066f, 0.2f, 0.42f, tier.accent);
    for (int i = 0; i < 3; ++i) {
        const float z = 0.24f + 0.055f * static_cast<float>(i);
        // The handguard ends at x = 0.031, so these thin plates reach 0.0015 beyond it on both
        // sides, at z = 0.24, 0.295 and 0.35.
        b.AddMirrored({0.0315f, 0.06f, z}, {0.002f, 0.03f, 0.03f}, Lighten(tier.accent, -0.35f));
    }
    b.AddAlongZ(0, 0.065f, 0.03f, 0.03f, 0.42f, 0.45f, kBlackened);
    b.AddAlongZ(0, 0.1f, 0.008f, 0.045f, 0.43f, 0.44f, kBlackened);
    // Barrel and muzzle device.
    b.AddAlongZ(0, 0.065f, 0.02f, 0.02f, 0.42f, barrelEnd - 0.05f, kSteel);
    b.AddAlongZ(0, 0.065f, 0.03f, 0.03f, barrelEnd - 0.05f, barrelEnd, kBlackened);
    // The extras depend on the position in the list, the gold bands on being last. In a list of
    // two, the second rifle has index 1: it gets the bands but no optic.
    if (tier.index >= 2) { // an optic on the rail
        b.AddAlongZ(0, 0.135f, 0.034f, 0.038f, 0.0f, 0.09f, kBlackened);
        b.AddAlongZ(0, 0.135f, 0.024f, 0.026f, 0.09f, 0.092f, palette::kGlass);
    }
    if (tier.index >= 3) // a vertical fore grip
        b.AddAlongZ(0, -0.02f, 0.03f, 0.09f, 0.31f, 0.345f, kBlackened);
    if (tier.top) { // gold bands on the handguard
        // Each band is 0.002 wider and higher than the handguard, so it stands out by 0.001 all
        // round.
        b.AddAlongZ(0, 0.058f, 0.064f, 0.068f, 0.205f, 0.215f, palette::kGold);
        b.AddAlongZ(0, 0.058f, 0.064f, 0.068f, 0.405f, 0.415f, palette::kGold);
    }
    m.parts.push_back(Grip("Grip", {0, 0.022f, -0.02f}, {0.034f, 0.1f, 0.042f}, 16.0f, tier.accent));
    // A curved magazine: its bottom swings forward.
    TiltedPart mag{"Magazine", {0, 0.025f, 0.1f}, {-14.0f, 0, 0}, {}};
    // The boxes are placed in the part's own space, down from its top. They overlap a little (the
    // first ends at -0.09, the second starts at -0.085), so no gap shows where the magazine steps
    // forward.
    mag.boxes.Add({0, -0.045f, 0}, {0.028f, 0.09f, 0.062f}, kBlackened);
    mag.boxes.Add({0, -0.1f, 0.01f}, {0.028f, 0.03f, 0.06f}, kBlackened);
    mag.boxes.Add({0, -0.117f, 0.012f}, {0.032f, 0.006f, 0.066f}, kGunmetal);
    m.parts.push_back(std::move(mag));
    m.muzzle = {0, 0.065f, barrelEnd};
    return m;
}

WeaponModel SniperRifle(const Tier& tier) {
    WeaponModel m;
    BoxModel& b = m.body;
    const float barrelEnd = 0.8f + 0.08f * tier.t;
    // The outer thickness of the barrel, from 0.02 up to 0.028; the muzzle brake is sized from it
    // and so stays wider.
    const float bore = 0.02f + 0.008f * tier.t;
    // Stock with cheek rest, butt pad and a lower hook.
    b.AddAlongZ(0, 0.035f, 0.046f, 0.1f, -0.42f, -0.1f, tier.accent);
    b.AddAlongZ(0, 0.095f, 0.04f, 0.03f, -0.34f, -0.16f, Lighten(tier.accent, 0.12f));
    b.AddAlongZ(0, -0.035f, 0.04f, 0.04f, -0.4f, -0.3f, tier.accent);
    b.AddAlongZ(0, 0.02f, 0.052f, 0.13f, -0.435f, -0.42f, kBlackened);
    // Receiver, bolt and its handle (on the right), magazine.
    b.AddAlongZ(0, 0.06f, 0.05f, 0.06f, -0.1f, 0.18f, kGunmetal);
    b.AddAlongZ(0.027f, 0.07f, 0.008f, 0.02f, -0.06f, 0.06f, kSteel);
    b.AddAlongZ(0.045f, 0.066f, 0.036f, 0.01f, -0.05f, -0.036f, kSteel);
    b.Add({0.064f, 0.058f, -0.043f}, {0.014f, 0.018f, 0.018f}, kBlackened);
    b.AddAlongZ(0, 0.0f, 0.03f, 0.06f, 0.04f, 0.1f, kBlackened);
    b.AddAlongZ(0, 0.0f, 0.012f, 0.008f, -0.02f, 0.035f, kBlackened);
    // Fore end and barrel with a muzzle brake.
    b.AddAlongZ(0, 0.05f, 0.05f, 0.05f, 0.18f, 0.46f, tier.accent);
    b.AddAlongZ(0, 0.065f, bore, bore, 0.18f, barrelEnd - 0.06f, kSteel);
    b.AddAlongZ(0, 0.065f, bore + 0.018f, bore + 0.01f, barrelEnd - 0.06f, barrelEnd, kBlackened);
    // The scope: mounts, tube, eyepiece, objective bell, lens, turrets.
    b.AddAlongZ(0, 0.1f, 0.02f, 0.024f, -0.02f, 0.0f, kBlackened);
    b.AddAlongZ(0, 0.1f, 0.02f, 0.024f, 0.11f, 0.13f, kBlackened);
    // The scope's pieces share the axis y = 0.13 and meet end to end: eyepiece to -0.08, tube to
    // 0.2, bell to 0.27, then a lens 0.002 thick.
    b.AddAlongZ(0, 0.13f, 0.034f, 0.034f, -0.08f, 0.2f, kBlackened);
    b.AddAlongZ(0, 0.13f, 0.044f, 0.044f, -0.13f, -0.08f, kBlackened);
    b.AddAlongZ(0, 0.13f, 0.052f, 0.052f, 0.2f, 0.27f, kBlackened);
    b.AddAlongZ(0, 0.13f, 0.04f, 0.04f, 0.27f, 0.272f, palette::kGlass);
    b.Add({0, 0.155f, 0.06f}, {0.018f, 0.018f, 0.018f}, kGunmetal);
    b.Add({0.026f, 0.13f, 0.06f}, {0.018f, 0.018f, 0.018f}, kGunmetal);
    b.AddAlongZ(0, 0.13f, 0.036f, 0.036f, 0.0f, 0.01f, tier.accent); // a ring in the tier's colour
    m.parts.push_back(Grip("Grip", {0, 0.03f, -0.03f}, {0.034f, 0.1f, 0.044f}, 22.0f, tier.accent));
    if (tier.index >= 2) { // a bipod, legs spread forward and apart
        // One loop builds both legs: side mirrors the hinge's x and the sideways spread, while the
        // forward tilt of -25 degrees is the same for both.
        for (const float side : {-1.0f, 1.0f}) {
            TiltedPart leg{side < 0 ? "BipodLeft" : "BipodRight",
                           {0.014f * side, 0.03f, 0.44f},
                           {-25.0f, 0, 18.0f * side},
                           {}};
            // The leg ends at -0.17 and the foot starts at -0.168, so they overlap slightly.
            leg.boxes.Add({0, -0.085f, 0}, {0.012f, 0.17f, 0.012f}, kBlackened);
            leg.boxes.Add({0, -0.172f, 0}, {0.018f, 0.008f, 0.018f}, kGunmetal);
            m.parts.push_back(std::move(leg));
        }
        b.AddAlongZ(0, 0.03f, 0.04f, 0.016f, 0.43f, 0.45f, kBlackened);
    }
    m.muzzle = {0, 0.065f, barrelEnd};
    return m;
}

WeaponModel Pistol(const Tier& tier) {
    WeaponModel m;
    BoxModel& b = m.body;
    const float front = 0.13f + 0.05f * tier.t;
    // The serrations, frame, compensator, grip and magazine below take their width from this, so
    // they keep fitting a wider slide.
    const float width = 0.028f + 0.008f * tier.t;
    // Slide with serrations and sights, frame, barrel bore.
    b.AddAlongZ(0, 0.04f, width, 0.034f, -0.05f, front, kSteel);
    // The offset from half the width keeps the serrations 0.0015 outside the slide at any tier.
    for (int i = 0; i < 3; ++i)
        b.AddMirrored({width * 0.5f + 0.0005f, 0.042f, -0.04f + 0.01f * static_cast<float>(i)},
                      {0.002f, 0.022f, 0.004f}, kGunmetal);
    b.Add({0, 0.061f, -0.04f}, {0.02f, 0.008f, 0.008f}, kBlackened);
    b.Add({0, 0.061f, front - 0.012f}, {0.006f, 0.008f, 0.006f}, kBlackened);
    // The frame's top, 0.012 + 0.011, meets the slide's underside, 0.04 - 0.017, at 0.023.
    b.AddAlongZ(0, 0.012f, width - 0.004f, 0.022f, -0.04f, front - 0.03f, kGunmetal);
    b.AddAlongZ(0, 0.04f, 0.012f, 0.012f, front, front + 0.002f, kBlackened);
    // Trigger guard and trigger.
    b.AddAlongZ(0, -0.022f, 0.008f, 0.006f, 0.01f, 0.055f, kGunmetal);
    b.AddAlongZ(0, -0.008f, 0.008f, 0.022f, 0.049f, 0.055f, kGunmetal);
    b.Add({0, -0.004f, 0.022f}, {0.005f, 0.018f, 0.006f}, kBlackened);
    if (tier.index >= 2) // a compensator
        b.AddAlongZ(0, 0.035f, width + 0.004f, 0.044f, front, front + 0.03f, kBlackened);
    // The muzzle must lie at the end of whatever is mounted: the compensator's 0.03 from index 2
    // on, otherwise the 0.002 of the bore plate. The test has to match the one above.
    const float muzzleZ = tier.index >= 2 ? front + 0.03f : front + 0.002f;
    m.parts.push_back(Grip("Grip", {0, 0.005f, -0.012f}, {width, 0.095f, 0.044f}, 14.0f, tier.accent));
    if (tier.top) { // gold grip panels
        // back() is the grip only because it was the last part added, so this must stay ahead of
        // the magazine below. The panels tilt with the grip, being boxes of the same part.
        m.parts.back().boxes.Add({0, -0.045f, 0}, {width + 0.004f, 0.06f, 0.03f}, palette::kGold);
    }
    if (tier.index == 2) { // an extended magazine below the grip
        // Tilted by the same 14 degrees as the grip and starting just inside its lower end, so it
        // continues the grip's line.
        TiltedPart mag{"Magazine", {0, -0.08f, -0.034f}, {14.0f, 0, 0}, {}};
        mag.boxes.Add({0, -0.03f, 0}, {width - 0.004f, 0.06f, 0.034f}, kBlackened);
        m.parts.push_back(std::move(mag));
    }
    m.muzzle = {0, 0.04f, muzzleZ};
    return m;
}

WeaponModel RocketLauncher(const Tier& tier, bool twin) {
    WeaponModel m;
    BoxModel& b = m.body;
    // The rear end is fixed, so a higher tier lengthens the tube only towards the front.
    const float back = -0.48f;
    const float front = 0.58f + 0.08f * tier.t;
    const float axis = 0.13f;
    const float tube = 0.11f;
    // One tube: the body in the tier's colour, a flared rear ring, and an open front ring around a
    // dark bore.
    const auto addTube = [&](float y) {
        b.AddAlongZ(0, y, tube, tube, back + 0.05f, front - 0.06f, tier.accent);
        b.AddAlongZ(0, y, tube + 0.03f, tube + 0.03f, back, back + 0.05f, kBlackened);
        b.AddAlongZ(0, y, tube * 0.7f, tube * 0.7f, back - 0.005f, back, palette::kInk);
        // The front ring is built from four bars around a hole. Its half size is 0.065, and the
        // bars' centres are moved in by half a wall so that their outer faces lie on the ring's
        // outline.
        const float half = (tube + 0.02f) * 0.5f;
        const float wall = 0.016f;
        b.AddAlongZ(0, y + half - wall * 0.5f, tube + 0.02f, wall, front - 0.06f, front, kGunmetal);
        b.AddAlongZ(0, y - half + wall * 0.5f, tube + 0.02f, wall, front - 0.06f, front, kGunmetal);
        // The side bars are shorter by two walls, which fits them between the top and bottom bars
        // without overlap.
        b.AddMirrored({half - wall * 0.5f, y, front - 0.03f}, {wall, tube + 0.02f - 2 * wall, 0.06f},
                      kGunmetal);
        // The dark filling stops 0.03 short of the front, so the opening looks recessed.
        b.AddAlongZ(0, y, tube + 0.02f - 2 * wall, tube + 0.02f - 2 * wall, front - 0.06f, front - 0.03f,
                    palette::kInk);
        // Warning stripe near the front.
        b.AddAlongZ(0, y, tube + 0.004f, tube + 0.004f, front - 0.14f, front - 0.11f, palette::kRed);
    };
    addTube(axis);
    if (twin)
        addTube(axis + tube + 0.012f);
    // Grip mount, grips, trigger, shoulder rest and sight (on the left).
    b.AddAlongZ(0, 0.05f, 0.04f, 0.05f, -0.04f, 0.06f, kGunmetal);
    b.Add({0, -0.035f, 0}, {0.034f, 0.1f, 0.044f}, kBlackened);
    b.AddAlongZ(0, 0.0f, 0.01f, 0.008f, 0.025f, 0.08f, kBlackened);
    b.Add({0, 0.025f, 0.3f}, {0.034f, 0.12f, 0.04f}, kBlackened);
    b.AddAlongZ(0, axis - tube * 0.5f - 0.012f, 0.06f, 0.024f, -0.36f, -0.14f, kBlackened);
    // Negative x is the left. The offset is half the tube plus half the sight's own width, so the
    // sight touches the tube's side.
    b.Add({-(tube * 0.5f + 0.018f), axis + 0.04f, 0.12f}, {0.036f, 0.05f, 0.07f}, kGunmetal);
    b.AddAlongZ(-(tube * 0.5f + 0.018f), axis + 0.04f, 0.026f, 0.034f, 0.155f, 0.157f, palette::kGlass);
    if (tier.index >= 1) // a heavier sight housing and rails
        b.AddAlongZ(0, axis + tube * 0.5f + 0.008f, 0.024f, 0.016f, -0.2f, 0.25f, kBlackened);
    if (tier.top)
        b.AddAlongZ(0, axis, tube + 0.006f, tube + 0.006f, -0.05f, -0.03f, palette::kGold);
    // A twin launcher also has its single muzzle point on the lower tube.
    m.muzzle = {0, axis, front};
    return m;
}

// The melee builders take only the accent colour from the tier; their sizes are the same at every
// tier.
WeaponModel Knife(const Tier& tier) {
    WeaponModel m;
    BoxModel& b = m.body;
    b.AddAlongZ(0, 0, 0.028f, 0.032f, -0.06f, 0.05f, tier.accent);
    for (int i = 0; i < 3; ++i) // grip rings
        b.AddAlongZ(0, 0, 0.03f, 0.034f, -0.04f + 0.03f * static_cast<float>(i),
                    -0.035f + 0.03f * static_cast<float>(i), Lighten(tier.accent, -0.3f));
    b.AddAlongZ(0, 0, 0.032f, 0.036f, -0.072f, -0.06f, kGunmetal);
    b.AddAlongZ(0, 0.002f, 0.03f, 0.07f, 0.05f, 0.062f, kGunmetal);
    // Three shrinking boxes make the point. Their tops stay near y = 0.02 while their undersides
    // climb from -0.012 to 0.003 and 0.012, so the back of the blade is nearly straight and the
    // lower edge rises.
    b.AddAlongZ(0, 0.004f, 0.007f, 0.032f, 0.062f, 0.2f, kSteel);
    b.AddAlongZ(0, 0.012f, 0.007f, 0.018f, 0.2f, 0.232f, kSteel);
    b.AddAlongZ(0, 0.016f, 0.006f, 0.008f, 0.232f, 0.25f, kSteel);
    b.AddAlongZ(0, -0.011f, 0.004f, 0.004f, 0.07f, 0.2f, Lighten(kSteel, 0.4f)); // the edge
    // On a melee weapon the muzzle marks the tip.
    m.muzzle = {0, 0.016f, 0.25f};
    return m;
}

WeaponModel Machete(const Tier& tier) {
    WeaponModel m;
    BoxModel& b = m.body;
    b.AddAlongZ(0, 0, 0.03f, 0.036f, -0.08f, 0.06f, tier.accent);
    b.AddAlongZ(0, 0, 0.034f, 0.04f, -0.09f, -0.08f, kGunmetal);
    b.AddAlongZ(0, -0.002f, 0.032f, 0.05f, 0.06f, 0.07f, kGunmetal);
    // A blade that widens towards a heavy tip.
    b.AddAlongZ(0, 0.0f, 0.006f, 0.042f, 0.07f, 0.22f, kSteel);
    // The top stays at 0.021 as in the piece before, while the underside drops from -0.021 to
    // -0.031, so the blade widens downwards only.
    b.AddAlongZ(0, -0.005f, 0.006f, 0.052f, 0.22f, 0.36f, kSteel);
    b.AddAlongZ(0, -0.002f, 0.006f, 0.044f, 0.36f, 0.42f, kSteel);
    b.AddAlongZ(0, 0.004f, 0.006f, 0.024f, 0.42f, 0.45f, kSteel);
    b.AddAlongZ(0, -0.027f, 0.004f, 0.006f, 0.22f, 0.36f, Lighten(kSteel, 0.4f));
    b.AddAlongZ(0, -0.021f, 0.004f, 0.006f, 0.08f, 0.22f, Lighten(kSteel, 0.4f));
    m.muzzle = {0, 0.004f, 0.45f};
    return m;
}

WeaponModel FireAxe(const Tier& tier) {
    WeaponModel m;
    BoxModel& b = m.body;
    // Everything on the head is placed from this z, so changing it moves the head and the muzzle
    // and lengthens the haft.
    const float head = 0.6f;
    b.AddAlongZ(0, 0, 0.032f, 0.04f, -0.14f, head + 0.05f, palette::kWood);
    b.AddAlongZ(0, 0, 0.036f, 0.044f, -0.1f, 0.06f, tier.accent); // the grip wrap
    b.AddAlongZ(0, 0, 0.038f, 0.046f, -0.15f, -0.14f, kBlackened);
    // Head: eye, the blade rising above the haft with a steel edge, the pick below.
    b.AddAlongZ(0, 0, 0.044f, 0.07f, head - 0.05f, head + 0.05f, palette::kRed);
    // The blade fans out towards its edge.
    b.Add({0, 0.055f, head}, {0.028f, 0.04f, 0.08f}, palette::kRed);
    b.Add({0, 0.095f, head}, {0.024f, 0.04f, 0.11f}, palette::kRed);
    b.Add({0, 0.13f, head}, {0.02f, 0.03f, 0.14f}, palette::kRed);
    b.Add({0, 0.155f, head}, {0.014f, 0.02f, 0.16f}, kSteel);
    b.Add({0, -0.07f, head}, {0.03f, 0.07f, 0.04f}, palette::kRed);
    b.Add({0, -0.115f, head}, {0.02f, 0.02f, 0.024f}, kSteel);
    // This is the end of the top spike added on the next line, so the two values must change
    // together.
    m.muzzle = {0, 0, head + 0.08f};
    b.AddAlongZ(0, 0, 0.02f, 0.02f, head + 0.05f, head + 0.08f, kSteel); // the top spike
    return m;
}

WeaponModel Katana(const Tier& tier) {
    WeaponModel m;
    BoxModel& b = m.body;
    // Handle wrapped in the tier's colour over dark, the guard and collar in gold.
    b.AddAlongZ(0, 0, 0.03f, 0.036f, -0.24f, 0.0f, Hex(0x2A2A33));
    for (int i = 0; i < 5; ++i) {
        // Wraps start every 0.045 and are 0.022 long, so 0.023 of the dark handle shows between
        // them; the last ends at -0.013, short of the guard.
        const float z = -0.215f + 0.045f * static_cast<float>(i);
        b.AddAlongZ(0, 0, 0.032f, 0.038f, z, z + 0.022f, tier.accent);
    }
    b.AddAlongZ(0, 0, 0.034f, 0.04f, -0.255f, -0.24f, palette::kGold);
    b.AddAlongZ(0, 0.002f, 0.075f, 0.08f, 0.0f, 0.012f, palette::kGold);
    b.AddAlongZ(0, 0.002f, 0.014f, 0.036f, 0.012f, 0.04f, palette::kGold);
    // The blade rises in steps towards its tip (the curve), edge down.
    const int segments = 7;
    const float start = 0.04f, length = 0.7f;
    // Declared outside the loop because the tip and the muzzle continue from the last segment's
    // height.
    float y = 0.0f;
    for (int i = 0; i < segments; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(segments);
        const float z0 = start + length * s;
        // The end is the next segment's start, so the blade has no gaps; each piece is 0.1 long.
        const float z1 = start + length * (s + 1.0f / static_cast<float>(segments));
        // Squaring s keeps the blade nearly level near the guard and bends it more towards the
        // tip: y is 0.004 for the first segment and about 0.026 for the last, where s = 6/7.
        y = 0.004f + 0.03f * s * s;
        const float height = 0.03f - 0.006f * s;
        b.AddAlongZ(0, y, 0.007f, height, z0, z1, kSteel);
        b.AddAlongZ(0, y - height * 0.5f + 0.002f, 0.004f, 0.004f, z0, z1, Lighten(kSteel, 0.45f));
    }
    const float end = start + length;
    b.AddAlongZ(0, y + 0.006f, 0.006f, 0.016f, end, end + 0.025f, kSteel);
    m.muzzle = {0, y + 0.006f, end + 0.025f};
    return m;
}

// A generic gun shape for types without a builder; it ignores the tier and has no tilted parts.
WeaponModel Placeholder() {
    WeaponModel m;
    m.body.AddAlongZ(0, 0.04f, 0.05f, 0.08f, -0.2f, 0.2f, palette::kGunmetal);
    m.body.Add({0, -0.03f, 0}, {0.034f, 0.08f, 0.044f}, palette::kBlackened);
    m.body.AddAlongZ(0, 0.05f, 0.02f, 0.02f, 0.2f, 0.4f, palette::kSteel);
    m.muzzle = {0, 0.05f, 0.4f};
    return m;
}

} // namespace

// Types must match exactly, but melee weapons share one type and are told apart by words in the
// id. The first match wins, and a melee id with none of the words becomes a knife, never Unknown.
WeaponKind WeaponKindOf(const ModelRequest& request) {
    const std::string& type = request.type;
    if (type == "Melee") {
        if (Has(request.id, "katana"))
            return WeaponKind::Katana;
        if (Has(request.id, "axe"))
            return WeaponKind::FireAxe;
        if (Has(request.id, "machete"))
            return WeaponKind::Machete;
        return WeaponKind::Knife;
    }
    if (type == "Pistols")
        return WeaponKind::Pistol;
    if (type == "AssaultRifle")
        return WeaponKind::AssaultRifle;
    if (type == "SniperRifle")
        return WeaponKind::SniperRifle;
    if (type == "RocketLauncher")
        return WeaponKind::RocketLauncher;
    return WeaponKind::Unknown;
}

WeaponModel BuildWeaponModel(const ModelRequest& request) {
    const Tier tier = TierOf(request);
    switch (WeaponKindOf(request)) {
    case WeaponKind::Knife:
        return Knife(tier);
    case WeaponKind::Machete:
        return Machete(tier);
    case WeaponKind::FireAxe:
        return FireAxe(tier);
    case WeaponKind::Katana:
        return Katana(tier);
    case WeaponKind::Pistol:
        return Pistol(tier);
    case WeaponKind::AssaultRifle:
        return AssaultRifle(tier);
    case WeaponKind::SniperRifle:
        return SniperRifle(tier);
    case WeaponKind::RocketLauncher:
        // The word in the id, not the tier, decides whether there are two tubes.
        return RocketLauncher(tier, Has(request.id, "hydra"));
    case WeaponKind::Unknown:
        // Leaves the switch for the placeholder, so an unknown type still yields a model that can
        // be drawn.
        break;
    }
    return Placeholder();
}

nlohmann::json WeaponTemplate(const ModelRequest& request, const WeaponModel& model) {
    nlohmann::json root = ObjectJson(request.id);
    // The field values repeat the names of the two children added below, so a child's name and its
    // field must change together.
    AddComponent(root, "WeaponEntity", {{"muzzleTransform", "Muzzle"}, {"model", "Model"}});
    AddChild(root, ModelJson("Model", model.body, model.parts));
    nlohmann::json muzzle = ObjectJson("Muzzle");
    // The model child gets no transform of its own, so the muzzle position, given in the model's
    // space, can be written under the root unchanged.
    SetTransform(muzzle, model.muzzle);
    AddChild(root, std::move(muzzle));
    return root;
}

} // namespace modelgen
