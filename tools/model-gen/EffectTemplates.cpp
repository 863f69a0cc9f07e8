/*
 * Turns an effect's resource name into a set of particle systems and writes such a set as template
 * JSON. BuildEffect picks a recipe by words in the name; a recipe starts each system with Burst or
 * Stream, overrides single fields, passes it through the shape and look helpers and copies it into
 * the effect's list. EffectTemplate then turns the list into child objects, one per system, with
 * the particle limit computed on the way. In the recipes that take a factor k, 1 is the normal
 * strength.
 */
#include "tools/model-gen/EffectTemplates.h"

#include "tools/model-gen/JsonNumbers.h"
#include "tools/model-gen/TemplateJson.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace modelgen {

namespace {

using S = ParticleSpec;

// The search is case-sensitive and matches anywhere, the folder part of the name included.
bool Has(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// A one-shot burst at time 0: the start of most effects.
S Burst(const char* name, float count, glm::vec2 lifetime, glm::vec2 speed, glm::vec2 size, glm::vec4 from,
        glm::vec4 to) {
    S s;
    s.name = name;
    s.duration = 0.1f;
    // A burst is a pair of start time and particle count; rounding gives whole particles when a
    // recipe scales the count, as with 5 * 1.5 = 7.5 becoming 8.
    s.bursts = {{0.0f, std::round(count)}};
    s.startLifetime = lifetime;
    s.startSpeed = speed;
    s.startSize = size;
    s.startColor = from;
    s.endColor = to;
    s.simulationSpace = 1;
    return s;
}

// A system that emits for as long as it plays.
S Stream(const char* name, float rate, glm::vec2 lifetime, glm::vec2 speed, glm::vec2 size, glm::vec4 from,
         glm::vec4 to) {
    // Reuses Burst for the shared fields, then drops its zero-count burst so that particles come
    // from emissionRate alone.
    S s = Burst(name, 0, lifetime, speed, size, from, to);
    s.bursts.clear();
    s.looping = true;
    s.duration = 1.0f;
    s.emissionRate = rate;
    return s;
}

// Like the three helpers after it, changes s in place and returns it, so calls can be nested
// inside push_back, which stores a copy. Changing s afterwards does not alter the effect.
S& Cone(S& s, float angle, float radius = 0.0f) {
    s.shape = S::Cone;
    s.shapeAngle = angle;
    s.shapeRadius = radius;
    return s;
}

S& Round(S& s, int shape, float radius) {
    s.shape = shape;
    s.shapeRadius = radius;
    return s;
}

S& Additive(S& s) {
    s.blend = 1;
    return s;
}

S& Stretched(S& s, float stretch) {
    s.renderMode = 1;
    s.stretch = stretch;
    return s;
}

constexpr glm::vec4 kFlashCore{1.0f, 0.93f, 0.65f, 1.0f};
constexpr glm::vec4 kFlashEdge{1.0f, 0.45f, 0.08f, 0.0f};
constexpr glm::vec4 kSpark{1.0f, 0.85f, 0.45f, 1.0f};
constexpr glm::vec4 kSparkEnd{1.0f, 0.38f, 0.08f, 0.0f};

// A quick additive flash at the muzzle (0.06 s), a cone of fire, and for the rifles a puff of smoke.
EffectSpec MuzzleFlash(float k, bool smoke) {
    // k scales the size, speed and count of the fire, but not its lifetime. At 1.4 it has 6 + 5.6
    // = 11.6, so 12 streaks; at 0.7 it has 9. The smoke outlives the rest: with it the effect's
    // LifeTime is 0.06 + 0.6 = 0.66 s, without it 0.12 s.
    EffectSpec e;
    S core = Burst("Flash", 1, {0.04f, 0.05f}, {0, 0}, {0.3f * k, 0.38f * k}, kFlashCore, kFlashEdge);
    core.duration = 0.06f;
    core.simulationSpace = 0;
    core.sizeOverLifetime = {1.0f, 0.6f};
    e.systems.push_back(Additive(core));
    S fire =
        Burst("Fire", 6 + 4 * k, {0.03f, 0.06f}, {3 * k, 8 * k}, {0.07f * k, 0.14f * k}, kSpark, kSparkEnd);
    fire.duration = 0.06f;
    fire.simulationSpace = 0;
    Cone(fire, 18.0f, 0.01f);
    e.systems.push_back(Stretched(Additive(fire), 0.02f));
    if (smoke) {
        S puff = Burst("Smoke", 2 + 2 * k, {0.3f, 0.6f}, {0.3f, 1.0f}, {0.06f * k, 0.12f * k},
                       {0.8f, 0.8f, 0.8f, 0.35f}, {0.8f, 0.8f, 0.8f, 0.0f});
        puff.duration = 0.06f;
        puff.sizeOverLifetime = {1.0f, 3.0f};
        puff.drag = 2.0f;
        e.systems.push_back(Cone(puff, 25.0f, 0.01f));
    }
    return e;
}

// Bright streaks shot forward along the flight, left behind by the faster bullet: a line of light.
EffectSpec Tracer(bool sniper) {
    EffectSpec e;
    const glm::vec4 from = sniper ? glm::vec4(0.85f, 0.95f, 1.0f, 1.0f) : glm::vec4(1.0f, 0.9f, 0.55f, 1.0f);
    const glm::vec4 to = sniper ? glm::vec4(0.5f, 0.7f, 1.0f, 0.0f) : glm::vec4(1.0f, 0.6f, 0.2f, 0.0f);
    // At the normal setting up to 240 * 0.05 = 12 streaks are alive at once, for which
    // MaxParticles allows 17.
    S streak =
        Stream("Streak", sniper ? 320.0f : 240.0f, sniper ? glm::vec2(0.06f, 0.08f) : glm::vec2(0.04f, 0.05f),
               {120, 120}, sniper ? glm::vec2(0.04f, 0.04f) : glm::vec2(0.025f, 0.03f), from, to);
    // Zero angle and radius keep the streaks on one line instead of spreading.
    Cone(streak, 0.0f);
    e.systems.push_back(Stretched(Additive(streak), sniper ? 0.016f : 0.012f));
    return e;
}

// Sparks and dust off a hit surface (+Z along its normal), with chips for heavy rounds.
EffectSpec Impact(float k) {
    // The heavy setting, k = 1.5, gives 15 sparks, 8 dust clouds and 6 chips against 10, 5 and 4.
    // Chips are added at every k. Only the upper bounds of the dust's lifetime and speed grow, so
    // a heavy hit leaves some dust that lingers for up to 1.35 s.
    EffectSpec e;
    S flash = Burst("Flash", 1, {0.05f, 0.05f}, {0, 0}, {0.15f * k, 0.15f * k}, kFlashCore, kFlashEdge);
    e.systems.push_back(Additive(flash));
    S sparks = Burst("Sparks", 10 * k, {0.15f, 0.35f}, {3 * k, 8 * k}, {0.02f, 0.035f}, kSpark, kSparkEnd);
    sparks.gravityModifier = 1.0f;
    sparks.drag = 1.0f;
    Cone(sparks, 50.0f, 0.02f);
    e.systems.push_back(Stretched(Additive(sparks), 0.02f));
    S dust = Burst("Dust", 5 * k, {0.5f, 0.9f * k}, {0.5f, 1.5f * k}, {0.1f * k, 0.2f * k},
                   {0.62f, 0.58f, 0.52f, 0.6f}, {0.62f, 0.58f, 0.52f, 0.0f});
    dust.sizeOverLifetime = {1.0f, 2.5f};
    dust.drag = 2.5f;
    dust.gravityModifier = 0.05f;
    e.systems.push_back(Cone(dust, 35.0f, 0.03f));
    S chips = Burst("Chips", 4 * k, {0.4f, 0.7f}, {2.0f, 5.0f}, {0.02f, 0.04f}, {0.35f, 0.32f, 0.3f, 1.0f},
                    {0.3f, 0.28f, 0.26f, 0.0f});
    chips.gravityModifier = 1.0f;
    e.systems.push_back(Cone(chips, 45.0f, 0.02f));
    return e;
}

// Flash at the muzzle, fire and smoke blown out of the tube's rear (a launcher is about 1.05 m
// long behind its muzzle), a little smoke forward.
EffectSpec RocketLaunch() {
    EffectSpec e;
    S flash = Burst("Flash", 1, {0.08f, 0.08f}, {0, 0}, {0.6f, 0.6f}, kFlashCore, kFlashEdge);
    flash.simulationSpace = 0;
    e.systems.push_back(Additive(flash));
    S blast = Burst("BackBlast", 14, {0.4f, 0.9f}, {3.0f, 7.0f}, {0.25f, 0.45f}, {0.85f, 0.82f, 0.78f, 0.7f},
                    {0.6f, 0.6f, 0.6f, 0.0f});
    // Moves the source to the tube's rear; the half turn about Y below points the cone's +Z
    // backwards. The fire further down uses the same pair of values and must move with it.
    blast.position = {0, 0, -1.05f};
    blast.euler = {0, 180, 0};
    blast.sizeOverLifetime = {1.0f, 2.5f};
    blast.drag = 3.0f;
    e.systems.push_back(Cone(blast, 20.0f, 0.05f));
    S fire = Burst("BackFire", 10, {0.06f, 0.14f}, {4.0f, 9.0f}, {0.15f, 0.3f}, kSpark, kSparkEnd);
    fire.position = {0, 0, -1.05f};
    fire.euler = {0, 180, 0};
    Cone(fire, 15.0f, 0.04f);
    e.systems.push_back(Additive(fire));
    S smoke = Burst("Smoke", 6, {0.5f, 1.0f}, {1.0f, 3.0f}, {0.2f, 0.35f}, {0.8f, 0.8f, 0.78f, 0.5f},
                    {0.7f, 0.7f, 0.7f, 0.0f});
    smoke.sizeOverLifetime = {1.0f, 2.2f};
    smoke.drag = 2.5f;
    e.systems.push_back(Cone(smoke, 25.0f, 0.05f));
    return e;
}

// Smoke left in the air behind a flying projectile; rockets add a flame at their tail.
EffectSpec Trail(bool rocket) {
    EffectSpec e;
    if (rocket) {
        // At 70 a second for up to 1.5 s, 105 smoke particles can be alive at once, and
        // MaxParticles allows 134.
        S smoke = Stream("Smoke", 70, {0.9f, 1.5f}, {0.2f, 0.6f}, {0.18f, 0.28f},
                         {0.78f, 0.77f, 0.75f, 0.65f}, {0.55f, 0.55f, 0.55f, 0.0f});
        smoke.sizeOverLifetime = {1.0f, 3.2f};
        smoke.drag = 1.5f;
        smoke.gravityModifier = -0.03f;
        smoke.position = {0, 0, -0.3f};
        e.systems.push_back(Round(smoke, S::Sphere, 0.05f));
        S flame = Stream("Flame", 60, {0.04f, 0.08f}, {2.0f, 4.0f}, {0.1f, 0.16f}, kSpark, kSparkEnd);
        flame.simulationSpace = 0;
        flame.position = {0, 0, -0.28f};
        // Turns the cone's +Z backwards, against the flight.
        flame.euler = {0, 180, 0};
        flame.sizeOverLifetime = {1.0f, 0.3f};
        Cone(flame, 10.0f, 0.02f);
        e.systems.push_back(Additive(flame));
    } else {
        S smoke = Stream("Smoke", 25, {0.4f, 0.7f}, {0.0f, 0.2f}, {0.05f, 0.08f},
                         {0.85f, 0.85f, 0.82f, 0.45f}, {0.8f, 0.8f, 0.8f, 0.0f});
        smoke.sizeOverLifetime = {1.0f, 2.5f};
        e.systems.push_back(Round(smoke, S::Sphere, 0.02f));
        S spark = Stream("FuseSpark", 20, {0.05f, 0.1f}, {0.5f, 1.5f}, {0.02f, 0.035f}, kSpark, kSparkEnd);
        spark.simulationSpace = 0;
        spark.position = {0, 0.06f, 0};
        e.systems.push_back(Additive(Round(spark, S::Sphere, 0.01f)));
    }
    return e;
}

// Shared by Explosion and the plain "Debris" effect. The hemisphere throws towards +Y as built
// here; Explosion turns it to +Z. Speed, count and source radius grow with k, the size of the
// pieces does not.
S DebrisSystem(float k) {
    S debris = Burst("Debris", 14 * k, {1.0f, 1.6f}, {5 * k, 10 * k}, {0.06f, 0.14f},
                     {0.3f, 0.27f, 0.24f, 1.0f}, {0.25f, 0.22f, 0.2f, 0.0f});
    debris.gravityModifier = 1.0f;
    debris.drag = 0.3f;
    Round(debris, S::Hemisphere, 0.3f * k);
    return debris;
}

// A shock flash, a fire ball, sparks, debris, ground dust and a rising cloud of smoke. The game
// turns the effect's +Z out of the surface it went off on (up for a blast in the open), and the
// blast sits just off that surface: the flash, the fire and the smoke are centred out along +Z so
// the surface does not hide half of them, and the sparks, debris and dust fly out of it, not into it
// or along it.
EffectSpec Explosion(float k) {
    constexpr glm::vec3 kOutOfSurface{90.0f, 0.0f, 0.0f}; // a hemisphere's +Y turned onto +Z
    EffectSpec e;
    S flash = Burst("Flash", 1, {0.12f, 0.12f}, {0, 0}, {3 * k, 3 * k}, {1.0f, 0.95f, 0.8f, 1.0f},
                    {1.0f, 0.7f, 0.3f, 0.0f});
    flash.sizeOverLifetime = {0.6f, 1.4f};
    // Offsets along +Z scale with k like the sizes, so a bigger blast stands out of the surface in
    // the same proportion: 0.8 m at 1, 1.16 m at 1.45.
    flash.position = {0, 0, 0.8f * k};
    e.systems.push_back(Additive(flash));
    S fire = Burst("Fireball", 18 * k, {0.35f, 0.7f}, {1.5f * k, 4.5f * k}, {0.8f * k, 1.4f * k},
                   {1.0f, 0.72f, 0.28f, 1.0f}, {0.9f, 0.2f, 0.05f, 0.0f});
    fire.sizeOverLifetime = {0.8f, 1.8f};
    fire.drag = 3.0f;
    fire.gravityModifier = -0.1f;
    fire.position = {0, 0, 0.6f * k};
    e.systems.push_back(Additive(Round(fire, S::Sphere, 0.4f * k)));
    S sparks = Burst("Sparks", 24 * k, {0.4f, 0.9f}, {8 * k, 16 * k}, {0.04f, 0.07f}, kSpark, kSparkEnd);
    sparks.gravityModifier = 1.0f;
    sparks.drag = 0.8f;
    sparks.euler = kOutOfSurface;
    Round(sparks, S::Hemisphere, 0.2f);
    e.systems.push_back(Stretched(Additive(sparks), 0.015f));
    S debris = DebrisSystem(k);
    debris.euler = kOutOfSurface;
    e.systems.push_back(debris);
    S dust = Burst("Dust", 10 * k, {1.0f, 1.8f}, {3 * k, 6 * k}, {0.6f * k, 1.0f * k},
                   {0.6f, 0.55f, 0.48f, 0.5f}, {0.6f, 0.55f, 0.48f, 0.0f});
    dust.sizeOverLifetime = {1.0f, 3.0f};
    dust.drag = 4.0f;
    dust.euler = kOutOfSurface;
    e.systems.push_back(Round(dust, S::Hemisphere, 0.5f * k));
    S smoke = Burst("Smoke", 14 * k, {1.6f, 2.8f}, {1.0f, 3.0f * k}, {1.0f * k, 1.6f * k},
                    {0.28f, 0.26f, 0.24f, 0.75f}, {0.35f, 0.34f, 0.33f, 0.0f});
    // Replaces Burst's entry to start the smoke 0.05 s after the flash; the count has to be
    // rounded again here. At k = 1.45 it is 20.3, so 20.
    smoke.bursts = {{0.05f, std::round(14 * k)}};
    smoke.sizeOverLifetime = {1.0f, 2.6f};
    smoke.drag = 1.8f;
    smoke.gravityModifier = -0.06f;
    smoke.position = {0, 0, 0.8f * k};
    e.systems.push_back(Round(smoke, S::Sphere, 0.5f * k));
    // Must follow the last push_back, since it edits the stored copies. 0.2 s replaces Burst's 0.1
    // s, which keeps the delayed smoke well inside the duration and gives the whole effect a
    // LifeTime of 0.2 + 2.8 = 3 s.
    for (S& s : e.systems)
        s.duration = 0.2f;
    return e;
}

// Blood drops and a red mist off a hit character (+Z out of the wound).
EffectSpec Blood() {
    EffectSpec e;
    S drops = Burst("Blood", 14, {0.25f, 0.5f}, {1.5f, 4.0f}, {0.03f, 0.07f}, {0.62f, 0.04f, 0.04f, 1.0f},
                    {0.4f, 0.02f, 0.02f, 0.0f});
    drops.gravityModifier = 0.8f;
    e.systems.push_back(Cone(drops, 35.0f, 0.02f));
    S mist = Burst("Mist", 4, {0.3f, 0.5f}, {0.3f, 0.8f}, {0.12f, 0.22f}, {0.7f, 0.08f, 0.08f, 0.6f},
                   {0.5f, 0.05f, 0.05f, 0.0f});
    mist.sizeOverLifetime = {1.0f, 2.2f};
    mist.drag = 3.0f;
    e.systems.push_back(Cone(mist, 30.0f, 0.03f));
    return e;
}

// Droplets thrown up out of the water (+Y), a column of spray and foam on the surface.
EffectSpec Splash() {
    EffectSpec e;
    S drops = Burst("Droplets", 28, {0.5f, 0.9f}, {2.5f, 5.5f}, {0.04f, 0.09f}, {0.85f, 0.93f, 1.0f, 0.9f},
                    {0.7f, 0.85f, 1.0f, 0.0f});
    drops.gravityModifier = 1.0f;
    // The hemisphere is not turned here, unlike in Explosion, so it keeps throwing towards +Y.
    e.systems.push_back(Round(drops, S::Hemisphere, 0.2f));
    S column = Burst("Spray", 6, {0.4f, 0.7f}, {1.5f, 3.0f}, {0.25f, 0.4f}, {1.0f, 1.0f, 1.0f, 0.7f},
                     {0.9f, 0.95f, 1.0f, 0.0f});
    column.gravityModifier = 0.6f;
    column.sizeOverLifetime = {1.0f, 2.0f};
    e.systems.push_back(Round(column, S::Hemisphere, 0.08f));
    S foam = Burst("Foam", 8, {0.8f, 1.2f}, {0.2f, 0.6f}, {0.3f, 0.5f}, {0.95f, 0.98f, 1.0f, 0.5f},
                   {0.95f, 0.98f, 1.0f, 0.0f});
    foam.sizeOverLifetime = {1.0f, 2.5f};
    foam.drag = 2.0f;
    e.systems.push_back(Round(foam, S::Hemisphere, 0.3f));
    return e;
}

EffectSpec Puff() {
    EffectSpec e;
    S puff = Burst("Puff", 8, {0.4f, 0.8f}, {0.5f, 1.5f}, {0.15f, 0.3f}, {0.8f, 0.8f, 0.8f, 0.6f},
                   {0.8f, 0.8f, 0.8f, 0.0f});
    puff.sizeOverLifetime = {1.0f, 2.0f};
    puff.drag = 2.0f;
    e.systems.push_back(Round(puff, S::Sphere, 0.1f));
    // No other recipe sets this to false, so a caller can tell that no word in the name matched.
    e.known = false;
    return e;
}

} // namespace

// Estimates the most particles alive at once: all bursts together plus the steady emission. A
// looping system holds rate times longest lifetime; a one-shot cannot emit for longer than its
// duration.
int ParticleSpec::MaxParticles() const {
    float count = 0.0f;
    for (const glm::vec2& burst : bursts)
        count += std::max(burst.y, 0.0f);
    const float life = std::max(startLifetime.x, startLifetime.y);
    count += emissionRate * (looping ? life : std::min(life, duration));
    // A quarter more plus 2 leaves headroom, and the clamp keeps the result within 4 to 1000. The
    // normal explosion's 18 fire particles give 22.5, rounded up to 23, so 25.
    return std::clamp(static_cast<int>(std::ceil(count * 1.25f)) + 2, 4, 1000);
}

float ParticleSpec::VisibleSeconds() const {
    // The last particle can start at the end of duration and live the longest lifetime. For a
    // looping system this covers just one cycle.
    return duration + std::max(startLifetime.x, startLifetime.y);
}

float EffectSpec::LifeTime() const {
    float seconds = 0.0f;
    for (const ParticleSpec& s : systems)
        seconds = std::max(seconds, s.VisibleSeconds());
    return seconds;
}

// The first match wins, so the order of the tests matters: "RocketLaunchTrail" is a trail because
// Trail is tested before Launch, and "WaterImpact" is an impact, not a splash.
EffectSpec BuildEffect(const std::string& name) {
    if (Has(name, "MuzzleFlash")) {
        if (Has(name, "Sniper"))
            return MuzzleFlash(1.4f, true);
        if (Has(name, "Small"))
            return MuzzleFlash(0.7f, false);
        return MuzzleFlash(1.0f, true);
    }
    if (Has(name, "Tracer"))
        return Tracer(Has(name, "Sniper"));
    if (Has(name, "Impact"))
        return Impact(Has(name, "Heavy") ? 1.5f : 1.0f);
    if (Has(name, "Trail"))
        return Trail(!Has(name, "Grenade"));
    if (Has(name, "Launch"))
        return RocketLaunch();
    if (Has(name, "Explosion"))
        return Explosion(Has(name, "Large") ? 1.45f : 1.0f);
    if (Has(name, "Debris")) {
        EffectSpec e;
        e.systems.push_back(DebrisSystem(1.0f));
        return e;
    }
    if (Has(name, "Splash") || Has(name, "Water"))
        return Splash();
    if (Has(name, "Hit") || Has(name, "Blood"))
        return Blood();
    return Puff();
}

// Makes Trail reachable from other source files, since the recipe itself is local to this one.
EffectSpec DefaultTrail(bool rocket) {
    return Trail(rocket);
}

// Name, position and euler are left out, since AddParticleChildren puts them on the child object.
// Metres also formats values that are not lengths, such as seconds and degrees.
nlohmann::json ParticleFields(const ParticleSpec& s) {
    nlohmann::json bursts = nlohmann::json::array();
    for (const glm::vec2& burst : s.bursts)
        bursts.push_back(Vec(burst));
    return {
        {"duration", Metres(s.duration)},
        {"looping", s.looping},
        {"playOnAwake", s.playOnAwake},
        {"prewarm", s.prewarm},
        {"maxParticles", s.MaxParticles()},
        {"startLifetime", Vec(s.startLifetime)},
        {"startSpeed", Vec(s.startSpeed)},
        {"startSize", Vec(s.startSize)},
        {"startColor", Vec(s.startColor)},
        {"endColor", Vec(s.endColor)},
        {"sizeOverLifetime", Vec(s.sizeOverLifetime)},
        {"gravityModifier", Metres(s.gravityModifier)},
        {"drag", Metres(s.drag)},
        {"emissionRate", Metres(s.emissionRate)},
        {"bursts", std::move(bursts)},
        {"shape", s.shape},
        {"shapeRadius", Metres(s.shapeRadius)},
        {"shapeAngle", Metres(s.shapeAngle)},
        {"shapeBox", Vec(s.shapeBox)},
        {"simulationSpace", s.simulationSpace},
        {"renderMode", s.renderMode},
        {"stretch", Metres(s.stretch)},
        {"blend", s.blend},
    };
}

// Each system gets a child of its own because it has its own position and rotation, which belong
// to the object and not to the component.
void AddParticleChildren(nlohmann::json& object, const EffectSpec& effect) {
    for (const ParticleSpec& spec : effect.systems) {
        nlohmann::json child = ObjectJson(spec.name);
        SetTransform(child, spec.position, spec.euler);
        AddComponent(child, "ParticleSystem", ParticleFields(spec));
        AddChild(object, std::move(child));
    }
}

nlohmann::json EffectTemplate(const std::string& rootName, const EffectSpec& effect) {
    nlohmann::json root = ObjectJson(rootName);
    AddParticleChildren(root, effect);
    return root;
}

} // namespace modelgen
