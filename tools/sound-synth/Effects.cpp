/*
 * Builds the game's sound effects by layering synthesised noise and tones. The recipe functions at
 * the top each return one mono sound; the Add functions call them with fixed numbers and append
 * the results under resource names, and MakeEffects joins these groups into one list.
 * MakeGenericEffect reuses the same recipes for other names, taking seed and pitch from the name
 * itself. Within a sound, layers are mixed first and normalised last, because each added layer
 * changes the peak.
 */
#include "tools/sound-synth/Effects.h"

#include <cmath>
#include <cstdint>

namespace soundsynth {

namespace {

// A shot: a bright noise crack, a filtered noise body and a falling low thump.
struct ShotRecipe {
    double length;  // seconds
    double crackHz; // brightness of the crack
    double bodyHz;  // cut-off of the body's noise
    double thumpHz; // start pitch of the thump
    float thumpGain;
    double tailHz; // where the body's cut-off ends
};

// `pitch` scales the crack, the start of the body's cut-off and the thump, but not tailHz or the
// length, so variants of one recipe last equally long and their bodies close to the same dullness.
Samples Shot(const ShotRecipe& r, std::uint32_t seed, double pitch) {
    Samples out;
    Samples crack = WhiteNoise(0.03, seed);
    HighPass(crack, r.crackHz * pitch);
    DecayEnvelope(crack, 0.0005);
    MixInto(out, crack, 0.9f);

    // A seed other than the crack's, so the two noise layers are not copies of each other.
    Samples body = WhiteNoise(r.length, seed + 1);
    LowPass(body, r.bodyHz * pitch, r.tailHz);
    DecayEnvelope(body, 0.002);
    MixInto(out, body, 1.6f);

    // The rifle's thump falls from 150 Hz to 52.5 Hz over 0.36 * 0.6 = 0.216 s.
    Samples thump = Tone(Wave::Sine, r.thumpHz * pitch, r.thumpHz * 0.35 * pitch, r.length * 0.6);
    DecayEnvelope(thump, 0.001);
    MixInto(out, thump, r.thumpGain);
    // The layer gains add up to well over 1, so these two steps work on the whole mix. Saturating
    // after normalising would shift the peak again.
    Saturate(out, 1.8f);
    Normalize(out, 0.9f);
    return out;
}

// A swing through the air: band of noise sweeping up then down; `thud` adds a blunt end.
Samples Swish(double length, double lowHz, double highHz, std::uint32_t seed, float thud) {
    Samples out = WhiteNoise(length, seed);
    // The cut-off moves from lowHz to highHz while the high-pass below stays at half of lowHz: the
    // first knife swing goes from 1500 to 7000 Hz above a floor of 750 Hz.
    LowPass(out, lowHz, highHz);
    HighPass(out, lowHz * 0.5);
    ShapedEnvelope(out, length * 0.45, length * 0.5);
    if (thud > 0.0f) {
        Samples hit = Tone(Wave::Sine, 140.0, 60.0, 0.12);
        DecayEnvelope(hit, 0.001);
        // The hit starts at 70% of the swing and lasts 0.12 s, so it fits inside only if `length`
        // is at least 0.4 s. For the first axe it ends at 0.294 + 0.12 = 0.414 s of 0.42 s.
        MixInto(out, hit, thud, Frames(length * 0.7));
    }
    Normalize(out, 0.8f);
    return out;
}

// A small metallic click: a noise tick and a short ringing partial.
Samples Click(double ringHz, double length, std::uint32_t seed) {
    Samples out = WhiteNoise(0.006, seed);
    HighPass(out, 2500.0);
    DecayEnvelope(out, 0.0002);
    Samples ring = Tone(Wave::Sine, ringHz, ringHz * 0.98, length);
    DecayEnvelope(ring, 0.0005);
    MixInto(out, ring, 0.5f);
    // 2.71 is not a whole multiple, which makes this partial sound like struck metal and not like
    // a musical overtone. A ring of 2600 Hz puts it at 7046 Hz.
    Samples ring2 = Tone(Wave::Sine, ringHz * 2.71, ringHz * 2.65, length * 0.6);
    DecayEnvelope(ring2, 0.0005);
    MixInto(out, ring2, 0.25f);
    return out;
}

// Two clicks with a slide of noise between them (magazine out or in).
Samples Magazine(double ringHz, bool in, std::uint32_t seed) {
    Samples out;
    Samples slide = WhiteNoise(0.12, seed);
    LowPass(slide, 1800.0, 900.0);
    ShapedEnvelope(slide, 0.03, 0.06);
    MixInto(out, slide, in ? 0.35f : 0.5f);
    MixInto(out, Click(ringHz * (in ? 1.0 : 0.8), 0.09, seed + 1), 0.8f, in ? Frames(0.1) : 0);
    MixInto(out, Click(ringHz * (in ? 1.25 : 0.9), 0.07, seed + 2), in ? 1.0f : 0.6f,
            in ? Frames(0.16) : Frames(0.11));
    Normalize(out, 0.8f);
    return out;
}

// Soft sine notes one after another (interface sounds, pick-ups).
Samples Chime(const std::vector<double>& notes, double step, double ring, Wave wave, float gain) {
    Samples out;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Samples note = Tone(wave, notes[i], notes[i], ring);
        DecayEnvelope(note, 0.004);
        // The octave lasts half as long as the note, so the note starts bright and ends plain.
        Samples octave = Tone(Wave::Sine, notes[i] * 2.0, notes[i] * 2.0, ring * 0.5);
        DecayEnvelope(octave, 0.004);
        MixInto(note, octave, 0.2f);
        MixInto(out, note, 1.0f, Frames(step * static_cast<double>(i)));
    }
    Normalize(out, gain);
    return out;
}

// The boom falls to 30% of its pitch over 70% of the length: 80 Hz and 1.3 s give a drop to 24 Hz
// in 0.91 s. The short high-passed crack restores the sharp onset that the low-pass takes from the
// main noise.
Samples Explosion(double length, double rumbleHz, std::uint32_t seed) {
    Samples out = WhiteNoise(length, seed);
    LowPass(out, 3000.0, 180.0);
    DecayEnvelope(out, 0.004);
    Samples boom = Tone(Wave::Sine, rumbleHz, rumbleHz * 0.3, length * 0.7);
    DecayEnvelope(boom, 0.002);
    MixInto(out, boom, 1.2f);
    Samples crack = WhiteNoise(0.05, seed + 3);
    HighPass(crack, 1500.0);
    DecayEnvelope(crack, 0.0005);
    MixInto(out, crack, 0.6f);
    Saturate(out, 2.2f);
    Normalize(out, 0.95f);
    return out;
}

// The thump drops one octave over the full length, for example from 220 to 110 Hz in 0.15 s for
// BulletHit.
Samples Impact(double length, double thumpHz, std::uint32_t seed) {
    Samples out = WhiteNoise(length, seed);
    LowPass(out, 4000.0, 600.0);
    DecayEnvelope(out, 0.0005);
    Samples thump = Tone(Wave::Sine, thumpHz, thumpHz * 0.5, length);
    DecayEnvelope(thump, 0.0005);
    MixInto(out, thump, 0.8f);
    Normalize(out, 0.8f);
    return out;
}

Samples Splash(std::uint32_t seed) {
    Samples out = WhiteNoise(0.9, seed);
    LowPass(out, 5000.0, 500.0);
    DecayEnvelope(out, 0.01);
    Noise dice(seed + 7);
    for (int i = 0; i < 9; ++i) { // bubbles: quick rising blips
        // Both values are drawn from one sequence, the start first, so swapping these lines
        // changes the sound. A draw of 0 puts bubble 4 at 0.32 s, and a pitch draw of 0 gives 850
        // Hz rising to 1530 Hz.
        const double start = 0.08 + 0.06 * i + 0.03 * static_cast<double>(dice.Next());
        const double pitch = 500.0 + 350.0 * (static_cast<double>(dice.Next()) + 1.0);
        Samples bubble = Tone(Wave::Sine, pitch, pitch * 1.8, 0.05);
        DecayEnvelope(bubble, 0.002);
        MixInto(out, bubble, 0.25f, Frames(start));
    }
    Normalize(out, 0.8f);
    return out;
}

// A flight hiss that loops without a seam: its end is cross-faded into its start.
Samples RocketFlight(std::uint32_t seed) {
    const std::size_t loop = Frames(1.0);
    const std::size_t overlap = Frames(0.2);
    // Must cover the loop plus the overlap (1.0 + 0.2 s), since the cross-fade reads up to
    // raw[loop + overlap - 1].
    Samples raw = WhiteNoise(1.2, seed);
    LowPass(raw, 1200.0, 1200.0);
    // At 70 Hz the saw makes 70 whole cycles in the 1.0 s loop, so the two sides of the cross-fade
    // agree in phase.
    Samples rumble = Tone(Wave::Saw, 70.0, 70.0, 1.2);
    LowPass(rumble, 300.0, 300.0);
    MixInto(raw, rumble, 0.4f);
    Samples out(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(loop));
    for (std::size_t i = 0; i < overlap; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(overlap);
        // At i = 0 the output is raw[loop], the sample that follows the loop's last one, so
        // wrapping round continues the waveform. As t nears 1 the output returns to raw's own
        // beginning.
        out[i] = out[i] * t + raw[loop + i] * (1.0f - t);
    }
    Normalize(out, 0.6f);
    return out;
}

// `name` becomes part of the resource name: "Pistol" gives "Sounds/Weapons/PistolAttack1", so
// changing it renames four effects.
struct Family {
    const char* name;
    ShotRecipe shot;
    double clickHz; // magazine ring
};

void AddGuns(std::vector<Effect>& out) {
    const Family families[] = {
        {"Pistol", {0.28, 3500.0, 6000.0, 190.0, 0.7f, 900.0}, 2600.0},
        {"Magnum", {0.55, 3000.0, 5000.0, 120.0, 1.0f, 500.0}, 2200.0},
        {"Rifle", {0.36, 3200.0, 5500.0, 150.0, 0.8f, 700.0}, 2400.0},
        {"BattleRifle", {0.45, 2800.0, 4800.0, 120.0, 0.95f, 550.0}, 2100.0},
        {"Sniper", {0.85, 2600.0, 4500.0, 110.0, 1.0f, 350.0}, 1900.0},
        {"HeavySniper", {1.1, 2300.0, 4000.0, 85.0, 1.2f, 260.0}, 1700.0},
    };
    std::uint32_t seed = 100;
    // Offsets of 10 leave room for the three seeds Magazine uses, and the step of 100 keeps the
    // families apart. Inserting a family in the middle shifts the seeds, and so the noise, of
    // those after it.
    for (const Family& f : families) {
        const std::string base = std::string("Sounds/Weapons/") + f.name;
        out.push_back({base + "Attack1", Shot(f.shot, seed, 1.0)});
        // New noise and a slightly lower pitch tell the second shot from the first: the pistol's
        // thump starts at 178.6 Hz, not 190 Hz.
        out.push_back({base + "Attack2", Shot(f.shot, seed + 10, 0.94)});
        out.push_back({base + "ClipOut", Magazine(f.clickHz, false, seed + 20)});
        out.push_back({base + "ClipIn", Magazine(f.clickHz, true, seed + 30)});
        seed += 100;
    }
    // Launchers: a whoosh with a muffled boom; the reload is a heavy tube sliding and locking.
    for (int i = 1; i <= 2; ++i) {
        Samples launch = Swish(0.8, 300.0, 2500.0, 900u + static_cast<std::uint32_t>(i), 0.0f);
        // The first variant falls from 90 to 40 Hz, the second only from 45 to 40 Hz.
        Samples boom = Tone(Wave::Sine, 90.0 / i, 40.0, 0.5);
        DecayEnvelope(boom, 0.002);
        MixInto(launch, boom, 0.9f);
        // Swish returned a normalised sound, but the boom has changed its peak since.
        Normalize(launch, 0.9f);
        out.push_back({"Sounds/Weapons/RocketAttack" + std::to_string(i), launch});
    }
    out.push_back({"Sounds/Weapons/RocketClipOut", Magazine(1200.0, false, 950)});
    out.push_back({"Sounds/Weapons/RocketClipIn", Magazine(1300.0, true, 960)});
    Samples launch = Shot({0.7, 2000.0, 3000.0, 80.0, 1.1f, 300.0}, 970, 1.0);
    MixInto(launch, Swish(0.7, 400.0, 3000.0, 971, 0.0f), 0.6f);
    Normalize(launch, 0.9f);
    out.push_back({"Sounds/Weapons/RocketLaunch", launch});
    out.push_back({"Sounds/Weapons/RocketFlight", RocketFlight(980)});
}

// Heavier weapons get longer and lower swings. Only the axes pass a thud above 0 and so get the
// blunt hit.
void AddMelee(std::vector<Effect>& out) {
    out.push_back({"Sounds/Weapons/KnifeAttack1", Swish(0.18, 1500.0, 7000.0, 300, 0.0f)});
    out.push_back({"Sounds/Weapons/KnifeAttack2", Swish(0.16, 1700.0, 8000.0, 301, 0.0f)});
    out.push_back({"Sounds/Weapons/BladeAttack1", Swish(0.3, 900.0, 6000.0, 310, 0.0f)});
    out.push_back({"Sounds/Weapons/BladeAttack2", Swish(0.34, 800.0, 5500.0, 311, 0.0f)});
    out.push_back({"Sounds/Weapons/AxeAttack1", Swish(0.42, 400.0, 3000.0, 320, 0.9f)});
    out.push_back({"Sounds/Weapons/AxeAttack2", Swish(0.46, 350.0, 2600.0, 321, 1.0f)});
}

void AddHandling(std::vector<Effect>& out) {
    Samples change = WhiteNoise(0.25, 400);
    LowPass(change, 2500.0, 800.0);
    ShapedEnvelope(change, 0.05, 0.15);
    // The rustle is turned down before the click is mixed in, so that the click stands out.
    Scale(change, 0.4f);
    MixInto(change, Click(2300.0, 0.08, 401), 0.9f, Frames(0.15));
    Normalize(change, 0.7f);
    out.push_back({"Sounds/Weapons/ChangeWeapon", change});

    Samples empty = Click(3100.0, 0.05, 410);
    Normalize(empty, 0.7f);
    out.push_back({"Sounds/Weapons/EmptyClick", empty});

    Samples zoom = Tone(Wave::Square, 300.0, 900.0, 0.28);
    LowPass(zoom, 700.0, 1600.0);
    ShapedEnvelope(zoom, 0.04, 0.12);
    // Starts at 0.24 s and lasts 0.04 s, so it ends together with the 0.28 s sweep.
    MixInto(zoom, Click(2800.0, 0.04, 420), 0.6f, Frames(0.24));
    Normalize(zoom, 0.35f);
    out.push_back({"Sounds/Weapons/ScopeZoom", zoom});

    Samples pin = Click(3400.0, 0.35, 430);
    MixInto(pin, Click(4100.0, 0.25, 431), 0.6f, Frames(0.06));
    Normalize(pin, 0.7f);
    out.push_back({"Sounds/Weapons/GrenadePin", pin});
}

void AddImpacts(std::vector<Effect>& out) {
    out.push_back({"Sounds/Impacts/BulletHit", Impact(0.15, 220.0, 500)});
    out.push_back({"Sounds/Impacts/BulletHitHeavy", Impact(0.26, 150.0, 510)});
    out.push_back({"Sounds/Impacts/Explosion", Explosion(1.3, 80.0, 520)});
    out.push_back({"Sounds/Impacts/ExplosionLarge", Explosion(2.0, 60.0, 530)});
    out.push_back({"Sounds/Water/Splash", Splash(540)});
}

void AddInterface(std::vector<Effect>& out) {
    // Notes of A major around A5.
    constexpr double A5 = 880.0, Cs6 = 1108.73, E6 = 1318.51, A6 = 1760.0, E5 = 659.25, B5 = 987.77;
    Samples click = Tone(Wave::Sine, 1400.0, 900.0, 0.05);
    DecayEnvelope(click, 0.001);
    MixInto(click, Click(3000.0, 0.02, 600), 0.3f);
    Normalize(click, 0.6f);
    out.push_back({"Sounds/UI/ButtonClick", click});
    out.push_back({"Sounds/UI/ButtonBattle", Chime({E5, A5, Cs6, E6}, 0.07, 0.35, Wave::Triangle, 0.7f)});
    out.push_back({"Sounds/UI/ButtonBuy", Chime({B5, E6}, 0.07, 0.3, Wave::Sine, 0.65f)});
    Samples equip = Click(1800.0, 0.1, 610);
    // With a single note the step has no effect, hence 0.0. The chime comes back normalised to
    // 0.5, so this layer peaks at about 0.35.
    MixInto(equip, Chime({A5 / 2.0}, 0.0, 0.18, Wave::Triangle, 0.5f), 0.7f);
    Normalize(equip, 0.65f);
    out.push_back({"Sounds/UI/ButtonEquip", equip});
    out.push_back({"Sounds/UI/ButtonPurchase", Chime({A5, Cs6, E6, A6}, 0.06, 0.45, Wave::Sine, 0.7f)});
    out.push_back({"Sounds/UI/ButtonShop", Chime({E6, A6}, 0.09, 0.5, Wave::Sine, 0.6f)});
    out.push_back({"Sounds/UI/ButtonArsenal", Chime({E5, A5}, 0.05, 0.2, Wave::Triangle, 0.6f)});
    out.push_back({"Sounds/UI/ButtonSettings", Chime({Cs6}, 0.0, 0.12, Wave::Sine, 0.55f)});
    Samples marker = Click(2600.0, 0.06, 620);
    MixInto(marker, Click(3900.0, 0.04, 621), 0.7f);
    Normalize(marker, 0.75f);
    out.push_back({"Sounds/UI/HitMarker", marker});
}

void AddPickups(std::vector<Effect>& out) {
    out.push_back(
        {"Sounds/Pickups/Health", Chime({523.25, 659.25, 783.99, 1046.5}, 0.06, 0.4, Wave::Sine, 0.7f)});
    Samples armor = Chime({220.0, 330.0}, 0.05, 0.5, Wave::Triangle, 0.6f);
    MixInto(armor, Click(1500.0, 0.3, 700), 0.5f);
    Normalize(armor, 0.7f);
    out.push_back({"Sounds/Pickups/Armor", armor});
    Samples ammo;
    // Three clicks at 0, 0.05 and 0.1 s, rising through 2000, 2250 and 2500 Hz; each lasts 0.06 s
    // and so slightly overlaps the next.
    for (int i = 0; i < 3; ++i)
        MixInto(ammo, Click(2000.0 + 250.0 * i, 0.06, 710u + static_cast<std::uint32_t>(i)), 0.8f,
                Frames(0.05 * i));
    Normalize(ammo, 0.7f);
    out.push_back({"Sounds/Pickups/Ammo", ammo});
}

// Written out because std::hash may differ between standard libraries, which would change a name's
// sound. The unsigned product wraps by definition, and the cast to uint8_t gives the same result
// whether char is signed or not.
std::uint32_t NameSeed(const std::string& name) {
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (char c : name)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

void AddCharacter(std::vector<Effect>& out) {
    Samples hit = Impact(0.18, 170.0, 800);
    Samples grunt = Tone(Wave::Saw, 180.0, 120.0, 0.16);
    LowPass(grunt, 900.0, 500.0);
    ShapedEnvelope(grunt, 0.01, 0.1);
    MixInto(hit, grunt, 0.35f, Frames(0.01));
    Normalize(hit, 0.8f);
    out.push_back({"Sounds/Character/Hit", hit});

    Samples step = WhiteNoise(0.09, 810);
    LowPass(step, 1400.0, 300.0);
    DecayEnvelope(step, 0.002);
    Samples tap = Tone(Wave::Sine, 110.0, 70.0, 0.06);
    DecayEnvelope(tap, 0.001);
    MixInto(step, tap, 0.6f);
    Normalize(step, 0.6f);
    out.push_back({"Sounds/Character/Footstep", step});

    out.push_back({"Sounds/Character/Jump", Swish(0.22, 500.0, 2500.0, 820, 0.0f)});

    Samples die = Tone(Wave::Triangle, 260.0, 90.0, 0.6);
    LowPass(die, 1500.0, 400.0);
    ShapedEnvelope(die, 0.02, 0.4);
    // The fall to the ground starts at 0.4 s and lasts 0.25 s, so it outlasts the 0.6 s tone and
    // ends the sound.
    MixInto(die, Impact(0.25, 120.0, 830), 0.8f, Frames(0.4));
    Normalize(die, 0.8f);
    out.push_back({"Sounds/Character/Die", die});

    Samples swim = WhiteNoise(0.5, 840);
    LowPass(swim, 900.0, 2200.0);
    ShapedEnvelope(swim, 0.2, 0.25);
    Normalize(swim, 0.5f);
    out.push_back({"Sounds/Character/Swim", swim});
}

} // namespace

Samples MakeGenericEffect(const std::string& name) {
    const std::uint32_t seed = NameSeed(name);
    // Ranges from 0.85 to just under 1.15; a remainder of 500 gives exactly the middle, 1.0.
    const double pitch = 0.85 + 0.3 * static_cast<double>(seed % 1000u) / 1000.0;
    if (Contains(name, "ClipIn"))
        return Magazine(2300.0 * pitch, true, seed);
    if (Contains(name, "ClipOut"))
        return Magazine(2300.0 * pitch, false, seed);
    if (Contains(name, "Explosion"))
        return Explosion(1.4, 75.0 * pitch, seed);
    // The first match wins, so the order of these tests matters. "Impact" also matches the folder
    // "Sounds/Impacts/", which is why "Explosion" has to be tested before it.
    if (Contains(name, "Hit") || Contains(name, "Impact"))
        return Impact(0.2, 190.0 * pitch, seed);
    // Shot applies `pitch` to its own frequencies, so the recipe is passed unscaled, unlike the
    // other calls here.
    if (Contains(name, "Attack") || Contains(name, "Shot") || Contains(name, "Launch"))
        return Shot({0.4, 3000.0, 5200.0, 140.0, 0.85f, 600.0}, seed, pitch);
    if (Contains(name, "Pickups/"))
        return Chime({660.0 * pitch, 880.0 * pitch}, 0.06, 0.35, Wave::Sine, 0.7f);
    Samples click = Click(2600.0 * pitch, 0.06, seed);
    Normalize(click, 0.7f);
    return click;
}

// The order of the calls sets only the order of the list: the seeds are fixed in each function, so
// no group affects another's sound.
std::vector<Effect> MakeEffects() {
    std::vector<Effect> out;
    AddInterface(out);
    AddGuns(out);
    AddMelee(out);
    AddHandling(out);
    AddImpacts(out);
    AddPickups(out);
    AddCharacter(out);
    return out;
}

} // namespace soundsynth
