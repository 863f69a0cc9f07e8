/*
 * Simulates particle emitters on the CPU: births, motion, deaths and the box that encloses the
 * particles. SimulateAll hands the frame time to each active system, and Simulate cuts it into
 * short steps. A step reads the fields afresh into checked Settings, moves the old particles, then
 * emits new ones along the cycle's timeline. World-space systems store world positions and
 * remember where the emitter was, while local ones store positions in object space. The playing
 * flag outlives the emitting flag until the last particle is gone.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine {

QUARRION_REGISTER_COMPONENT(ParticleSystem)

namespace {

std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// Scrambles the bits so that neighbouring seeds such as 1 and 2 start from unrelated states.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::uint64_t StateFor(std::uint64_t seed) {
    const std::uint64_t s = SplitMix(seed);
    // The xorshift generator would stay at zero forever if it started there, so zero is replaced.
    return s != 0 ? s : 0x2545F4914F6CDD1Dull;
}

// Seeds for systems that do not name one: the same sequence in every run of the process.
std::uint64_t NextSharedSeed() {
    static std::uint64_t next = 0x51A7u;
    return next++;
}

float Finite(float v, float otherwise) {
    return std::isfinite(v) ? v : otherwise;
}

// Replaces non-finite ends by the fallback, raises both to the lowest value and puts them in
// order: (3, 1) becomes (1, 3).
glm::vec2 SortedRange(glm::vec2 r, float lowest, float fallback) {
    glm::vec2 out{std::max(lowest, Finite(r.x, fallback)), std::max(lowest, Finite(r.y, fallback))};
    if (out.x > out.y)
        std::swap(out.x, out.y);
    return out;
}

} // namespace

// A checked copy of the public fields. It is resolved again for each step, so changes to the
// fields take effect at the next one.
struct ParticleSystem::Settings {
    float duration = 1.0f;
    bool looping = false;
    std::size_t maxParticles = 256;
    glm::vec2 lifetime{1.0f};
    glm::vec2 speed{5.0f};
    glm::vec2 size{0.1f};
    float gravity = 0.0f; // m/s² down
    float drag = 0.0f;
    float rate = 0.0f;
    int shape = kPoint;
    float radius = 0.5f;
    float angle = 0.0f; // radians
    glm::vec3 box{1.0f};
    bool world = false;
    bool stretched = false;
    float stretch = 0.0f;
    float maxSizeFactor = 1.0f;
};

// For a local system this stays the identity, because its particles remain in object space until
// they are drawn.
struct ParticleSystem::Emitter {
    bool world = false;
    glm::mat4 toWorld{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 from{0.0f}; // world position at the start of the step
    glm::vec3 to{0.0f};   // and now
};

ParticleSystem::ParticleSystem() : m_random(StateFor(NextSharedSeed())) {
    Registry().push_back(this);
}

ParticleSystem::~ParticleSystem() {
    std::erase(Registry(), this);
}

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return Registry();
}

void ParticleSystem::SimulateAll(float seconds) {
    for (ParticleSystem* system : Registry())
        if (system->IsActiveAndEnabled())
            system->Simulate(seconds);
}

ParticleSystem::Settings ParticleSystem::Resolve() const {
    Settings s;
    // The lower limit keeps a cycle from having no length, on which the loop in Step relies to
    // move forward.
    s.duration = std::max(kMinDuration, Finite(duration, 1.0f));
    s.looping = looping;
    s.maxParticles = static_cast<std::size_t>(std::clamp(maxParticles, 0, kMaxParticlesLimit));
    s.lifetime = SortedRange(startLifetime, kMinLifetime, 1.0f);
    // Speeds may be negative, which sends particles against the emission direction; both ends are
    // held within ±10000.
    s.speed = SortedRange(startSpeed, -1e4f, 0.0f);
    s.speed = glm::min(s.speed, glm::vec2(1e4f));
    s.size = SortedRange(startSize, 0.0f, 0.1f);
    s.gravity = std::clamp(Finite(gravityModifier, 0.0f), -100.0f, 100.0f) * kGravity;
    s.drag = std::max(0.0f, Finite(drag, 0.0f));
    s.rate = std::clamp(Finite(emissionRate, 0.0f), 0.0f, kMaxEmissionRate);
    s.shape = shape >= kPoint && shape <= kBox ? shape : kPoint;
    s.radius = std::max(0.0f, Finite(shapeRadius, 0.5f));
    s.angle = glm::radians(std::clamp(Finite(shapeAngle, 25.0f), 0.0f, 180.0f));
    s.box = glm::vec3(std::max(0.0f, Finite(shapeBox.x, 1.0f)), std::max(0.0f, Finite(shapeBox.y, 1.0f)),
                      std::max(0.0f, Finite(shapeBox.z, 1.0f)));
    s.world = simulationSpace == kWorld;
    s.stretched = renderMode == kStretched;
    s.stretch = std::max(0.0f, Finite(stretch, 0.0f));
    // The size factor runs linearly between its two ends, so its peak is at one of them;
    // GrowBounds uses this peak.
    s.maxSizeFactor = std::max({0.0f, Finite(sizeOverLifetime.x, 1.0f), Finite(sizeOverLifetime.y, 1.0f)});
    return s;
}

void ParticleSystem::Awake() {
    // Zero means no chosen seed and keeps the state from the constructor.
    if (randomSeed != 0)
        SetRandomSeed(randomSeed);
    const bool outOfRange = maxParticles < 0 || maxParticles > kMaxParticlesLimit || shape < kPoint ||
                            shape > kBox || (simulationSpace != kLocal && simulationSpace != kWorld) ||
                            (renderMode != kBillboard && renderMode != kStretched) ||
                            (blend != kAlpha && blend != kAdditive) || !std::isfinite(duration) ||
                            duration < kMinDuration;
    if (outOfRange && !m_warned) {
        m_warned = true;
        log::Warning(
            "render",
            "ParticleSystem on '{}': a field is out of range (maxParticles {}, duration {}, shape {}, "
            "simulationSpace {}, renderMode {}, blend {}); the nearest valid values are used",
            GetGameObject().GetName(), maxParticles, duration, shape, simulationSpace, renderMode, blend);
    }
    Reserve();
    LoadedTexture();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake)
        Play();
}

// Particles are removed at once, so none reappear when the component is enabled again.
void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::Reserve() {
    // Room for the full limit up front keeps push_back in Spawn from reallocating during play.
    m_particles.reserve(static_cast<std::size_t>(std::clamp(maxParticles, 0, kMaxParticlesLimit)));
}

void ParticleSystem::SetRandomSeed(int seed) {
    randomSeed = seed;
    // The step through 32 bits keeps a negative seed from being sign-extended: -1 becomes
    // 0xFFFFFFFF. The offset of 2^36 keeps chosen seeds apart from the small numbers that
    // NextSharedSeed counts through.
    m_random = StateFor(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) + 0x1000000000ull);
}

float ParticleSystem::Random01() {
    // xorshift64*: 24 good bits make a float in [0, 1).
    m_random ^= m_random >> 12;
    m_random ^= m_random << 25;
    m_random ^= m_random >> 27;
    // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215 /
    // 16777216, so 1 is not reached.
    const std::uint64_t bits = (m_random * 0x2545F4914F6CDD1Dull) >> 40;
    return static_cast<float>(bits) * (1.0f / 16777216.0f);
}

float ParticleSystem::RandomRange(glm::vec2 range) {
    // A range of one value takes no number from the generator, so widening it changes the later
    // draws of a seeded system.
    return range.x == range.y ? range.x : range.x + (range.y - range.x) * Random01();
}

// Restarts the cycle and the emission count but leaves living particles in place.
void ParticleSystem::Play() {
    Reserve();
    m_playing = true;
    m_emitting = true;
    m_cycleTime = 0.0f;
    m_rateAccumulator = 0.0f;
    // A world-space system spreads its first frame's births from where it was started (a tracer
    // reaches back to the muzzle) rather than from where its object has moved to by then.
    m_lastEmitterKnown = simulationSpace == kWorld;
    if (m_lastEmitterKnown)
        m_lastEmitterPosition = glm::vec3(GetTransform().LocalToWorld()[3]);
    if (prewarm && looping)
        Prewarm();
}

void ParticleSystem::Stop(bool clear) {
    // Cleared before Clear runs, because Clear ends playing only when nothing is emitting. Without
    // clearing, the living particles fly on and Step ends playing after the last one.
    m_emitting = false;
    if (clear)
        Clear();
    if (m_particles.empty())
        m_playing = false;
}

void ParticleSystem::Clear() {
    m_particles.clear();
    m_bounds = {};
    if (!m_emitting)
        m_playing = false;
}

// Works without Play: Simulate keeps stepping as long as particles are left.
void ParticleSystem::Emit(int count) {
    if (count <= 0 || !IsActiveAndEnabled())
        return;
    Reserve();
    const Settings s = Resolve();
    Emitter e = CurrentEmitter();
    // Births by hand happen now, so they all start at the present position instead of being spread
    // along the last movement.
    e.from = e.to;
    for (int i = 0; i < count && m_particles.size() < s.maxParticles; ++i)
        Spawn(s, e, 1.0f, 0.0f);
}

void ParticleSystem::Prewarm() {
    // The state one whole cycle later: only the last lifetime's worth of it can still be alive.
    const Settings s = Resolve();
    // With duration 5 and lifetimes up to 2, the window is 2: the cycle starts at 3 and runs 60
    // steps of 1/30 s. Past 300 steps the steps get longer instead of more numerous.
    const float window = std::min(s.duration, s.lifetime.y);
    m_cycleTime = s.duration - window;
    constexpr float kStep = 1.0f / 30.0f;
    constexpr int kMaxSteps = 300;
    const int steps = std::clamp(static_cast<int>(std::ceil(window / kStep)), 1, kMaxSteps);
    const float dt = window / static_cast<float>(steps);
    for (int i = 0; i < steps && m_emitting; ++i)
        Step(dt);
    m_cycleTime = 0.0f; // rounding may leave it a hair short of the wrap
}

void ParticleSystem::Simulate(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f || !IsActiveAndEnabled())
        return;
    if (!m_playing && m_particles.empty())
        return;
    // Caps the catching up after a long pause at 60 s, about 600 steps.
    seconds = std::min(seconds, 60.0f);
    constexpr float kMaxStep = 0.1f;
    // A frame of 0.25 s runs as 0.1, 0.1 and 0.05. The small threshold stops a rounding remainder
    // from costing another step.
    while (seconds > 1e-7f) {
        const float step = std::min(seconds, kMaxStep);
        Step(step);
        seconds -= step;
    }
}

ParticleSystem::Emitter ParticleSystem::CurrentEmitter() const {
    Emitter e;
    e.world = simulationSpace == kWorld;
    if (e.world) {
        const Transform& t = GetTransform();
        e.toWorld = t.LocalToWorld();
        e.rotation = t.Rotation();
        e.to = glm::vec3(e.toWorld[3]);
        // Without a known earlier position the path has no length, so births are not smeared from
        // the world origin.
        e.from = m_lastEmitterKnown ? m_lastEmitterPosition : e.to;
    }
    return e;
}

void ParticleSystem::Step(float dt) {
    const Settings s = Resolve();
    const Emitter e = CurrentEmitter();
    // Must run before emission: Spawn already gives a newborn its age and travel within this step,
    // and integrating it as well would count that time twice.
    Integrate(s, dt);

    if (m_emitting) {
        float t0 = std::min(m_cycleTime, s.duration);
        float remaining = dt;
        float elapsed = 0.0f; // seconds of this step before t0
        // Cuts the step at cycle ends. With duration 1, cycle time 0.95 and a looping step of 0.1,
        // it emits over 0.95 to 1, then 0 to 0.05, and stores 0.05. The guard bounds the number of
        // cycles in one step.
        for (int guard = 0; remaining > 0.0f && guard < 10000; ++guard) {
            const bool endsCycle = t0 + remaining >= s.duration;
            const float segEnd = endsCycle ? s.duration : t0 + remaining;
            const float segLen = segEnd - t0;
            // Switching emission off skips the births while the cycle time still advances.
            if (m_emissionEnabled)
                EmitOver(s, t0, segEnd, elapsed, dt, e);
            elapsed += segLen;
            remaining -= segLen;
            if (!endsCycle) {
                t0 = segEnd;
                break;
            }
            if (!s.looping) {
                m_emitting = false;
                t0 = s.duration;
                break;
            }
            t0 = 0.0f;
        }
        m_cycleTime = t0;
    }
    if (e.world) {
        // Stored after emission, as the next step's births are spread from here.
        m_lastEmitterPosition = e.to;
        m_lastEmitterKnown = true;
    }
    if (!m_emitting && m_particles.empty())
        m_playing = false;
}

void ParticleSystem::EmitOver(const Settings& s, float from, float to, float stepStart, float dt,
                              const Emitter& emitter) {
    const bool endsCycle = to >= s.duration;
    const auto spawnAt = [&](float cycleTime) {
        // Turns cycle time into time since the step began. In a step of 0.1, a birth at 0.03 gets
        // fraction 0.3 of the emitter's path and is already 0.07 s old at the end.
        const float at = std::clamp(stepStart + (cycleTime - from), 0.0f, dt); // into the step
        Spawn(s, emitter, dt > 0.0f ? at / dt : 1.0f, dt - at);
    };
    for (const glm::vec2& b : bursts) {
        if (!std::isfinite(b.x) || !std::isfinite(b.y))
            continue;
        // The interval leaves out its end, so a burst on the border of two steps fires once. One
        // set exactly at the duration needs the extra test, since the next segment starts again
        // from 0.
        const bool fires = (b.x >= from && b.x < to) || (endsCycle && b.x == s.duration);
        if (!fires)
            continue;
        // Limited before the cast to int, which would be undefined for a huge value.
        const float count = std::clamp(std::round(b.y), 0.0f, static_cast<float>(s.maxParticles));
        for (int k = 0; k < static_cast<int>(count) && m_particles.size() < s.maxParticles; ++k)
            spawnAt(b.x);
    }
    if (s.rate > 0.0f) {
        const float before = m_rateAccumulator;
        // Fractions carry over: at rate 25 a step of 0.1 s adds 2.5, giving two births and leaving
        // 0.5. The next step reaches 3, and its first birth falls (1 - 0.5) / 25 = 0.02 s in.
        m_rateAccumulator += s.rate * (to - from);
        const float whole = std::floor(m_rateAccumulator);
        m_rateAccumulator -= whole;
        const int n = static_cast<int>(std::min(whole, static_cast<float>(s.maxParticles)));
        // Particle k is born when the running count passes k.
        for (int k = 1; k <= n && m_particles.size() < s.maxParticles; ++k)
            spawnAt(from + (static_cast<float>(k) - before) / s.rate);
    }
}

void ParticleSystem::Spawn(const Settings& s, const Emitter& emitter, float fraction, float age) {
    const float lifetime = RandomRange(s.lifetime);
    // A particle that would have died before the step ended is not added, which also guarantees
    // that its age is below its lifetime.
    if (age >= lifetime || m_particles.size() >= s.maxParticles)
        return;
    const float twoPi = glm::two_pi<float>();
    const auto unitVector = [&] {
        // Equal slices of z cover equal areas of a sphere, so an even z and an even angle give
        // directions without crowding at the poles.
        const float z = 2.0f * Random01() - 1.0f;
        const float phi = twoPi * Random01();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
    };
    glm::vec3 pos{0.0f};
    glm::vec3 dir{0.0f, 0.0f, 1.0f};
    switch (s.shape) {
    case kPoint:
        dir = unitVector();
        break;
    case kSphere:
    case kHemisphere:
        dir = unitVector();
        if (s.shape == kHemisphere)
            dir.y = std::abs(dir.y);
        // The cube root spreads births evenly through the volume; a plain random radius would
        // crowd them near the centre.
        pos = dir * (s.radius * std::cbrt(Random01()));
        break;
    case kCone: {
        // Born on the base disc; the farther out, the more the direction leans out (up to the angle).
        const float phi = twoPi * Random01();
        // The square root does the same for a disc's area. A draw of 0.25 gives f = 0.5: halfway
        // out, leaning by half the angle.
        const float f = std::sqrt(Random01());
        const glm::vec2 radial{std::cos(phi), std::sin(phi)};
        pos = glm::vec3(radial * (s.radius * f), 0.0f);
        const float tilt = s.angle * f;
        dir = glm::vec3(radial * std::sin(tilt), std::cos(tilt));
        break;
    }
    case kBox:
        // The direction is left at the object's +Z, so a box emits one parallel stream.
        pos = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * s.box;
        break;
    default:
        break;
    }
    Particle p;
    p.lifetime = lifetime;
    p.size = RandomRange(s.size);
    p.velocity = dir * RandomRange(s.speed);
    if (emitter.world) {
        // Spread along the way the object moved during the step.
        const glm::vec3 origin = emitter.from + (emitter.to - emitter.from) * fraction;
        // Applies the present turn and scale, then swaps the present origin for the one at the
        // moment of birth.
        pos = glm::vec3(emitter.toWorld * glm::vec4(pos, 1.0f)) - emitter.to + origin;
        // Only the rotation is applied, so scaling the object does not change the launch speed.
        p.velocity = emitter.rotation * p.velocity;
    }
    // Covers the time since birth in a straight line; gravity and drag begin with the next step.
    p.position = pos + p.velocity * age;
    p.age = age;
    m_particles.push_back(p);
    GrowBounds(p, s);
}

void ParticleSystem::Integrate(const Settings& s, float dt) {
    glm::vec3 gravity{0.0f, -s.gravity, 0.0f};
    if (!s.world && s.gravity != 0.0f) {
        // Gravity points down in the world, whichever way the object is turned.
        const glm::mat3 m(GetTransform().LocalToWorld());
        // Turns the world's down into object space, where local velocities live. A matrix
        // flattened to zero volume has no inverse, so gravity is dropped.
        gravity = std::abs(glm::determinant(m)) > 1e-12f ? glm::inverse(m) * gravity : glm::vec3(0.0f);
    }
    const glm::vec3 dv = gravity * dt;
    // Exponential decay does not depend on how time is cut: drag 2 over 0.1 s keeps about 0.82 of
    // the speed, the same as two steps of 0.05.
    const float damping = s.drag > 0.0f ? std::exp(-s.drag * dt) : 1.0f;
    // Rebuilt from the survivors, so the box can shrink again.
    m_bounds = {};
    m_reach = 0.0f;
    std::size_t i = 0;
    while (i < m_particles.size()) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and i stays put so that this one is updated too.
            // Removal is cheap but does not keep the particles in order.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + dv) * damping;
        p.position += p.velocity * dt;
        GrowBounds(p, s);
        ++i;
    }
}

void ParticleSystem::GrowBounds(const Particle& p, const Settings& s) {
    float reach = 0.5f * p.size * s.maxSizeFactor;
    if (s.stretched)
        reach += s.stretch * glm::length(p.velocity);
    // The largest reach is kept apart from the box, because WorldBounds has to add it again
    // unscaled.
    m_reach = std::max(m_reach, reach);
    const glm::vec3 r(reach);
    // The first particle starts the box, so empty bounds do not pull it towards their own corners.
    if (!m_bounds.valid) {
        m_bounds = Bounds::FromMinMax(p.position - r, p.position + r);
        return;
    }
    m_bounds.min = glm::min(m_bounds.min, p.position - r);
    m_bounds.max = glm::max(m_bounds.max, p.position + r);
}

Bounds ParticleSystem::WorldBounds() const {
    // World-space particles already hold world positions, so their box needs no transform.
    if (!m_bounds.valid || simulationSpace == kWorld)
        return m_bounds;
    // Quads keep their size in metres however the object is scaled: grow the box by it again.
    Bounds b = m_bounds.Transformed(GetTransform().LocalToWorld());
    b.min -= glm::vec3(m_reach);
    b.max += glm::vec3(m_reach);
    return b;
}

glm::vec4 ParticleSystem::ColorAt(float t) const {
    // A negative component marks the end colour as unset, and the particle then keeps its start
    // colour for life.
    const bool sameAsStart = endColor.r < 0.0f || endColor.g < 0.0f || endColor.b < 0.0f || endColor.a < 0.0f;
    const glm::vec4 end = sameAsStart ? startColor : endColor;
    return glm::mix(startColor, end, std::clamp(t, 0.0f, 1.0f));
}

float ParticleSystem::SizeFactorAt(float t) const {
    // Negative factors count as 0; with (1, 0) a particle a quarter through its life has factor
    // 0.75.
    const float a = std::max(0.0f, Finite(sizeOverLifetime.x, 1.0f));
    const float b = std::max(0.0f, Finite(sizeOverLifetime.y, 1.0f));
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

const std::shared_ptr<Texture>& ParticleSystem::LoadedTexture() {
    // Loads only when the name has changed, so this can be called each frame. The name is stored
    // before loading, which keeps a failed load from being tried again on the next call.
    if (texture.name != m_loadedTextureName) {
        m_loadedTextureName = texture.name;
        // A missing picture is reported once, by the cache, and then drawn as the dot.
        m_texture = texture.name.empty() ? nullptr : TextureCache::Load(texture.name);
    }
    return m_texture;
}

void ParticleSystem::DeclareFields(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("looping", looping);
    v.Field("playOnAwake", playOnAwake);
    v.Field("prewarm", prewarm);
    v.Field("maxParticles", maxParticles);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("sizeOverLifetime", sizeOverLifetime);
    v.Field("gravityModifier", gravityModifier);
    v.Field("drag", drag);
    v.Field("emissionRate", emissionRate);
    v.Field("bursts", bursts);
    v.Field("shape", shape);
    v.Field("shapeRadius", shapeRadius);
    v.Field("shapeAngle", shapeAngle);
    v.Field("shapeBox", shapeBox);
    v.Field("simulationSpace", simulationSpace);
    v.Field("renderMode", renderMode);
    v.Field("stretch", stretch);
    v.Field("blend", blend);
    v.Field("texture", texture);
    v.Field("randomSeed", randomSeed);
}

} // namespace engine
