#pragma once
// A particle effect on a scene object: particles born from a shape (point, sphere, hemisphere, cone,
// box) at a rate and in bursts over a cycle of `duration` seconds, flying with gravity and drag,
// changing colour and size over their life, drawn as camera-facing or velocity-stretched quads.
//
// Particles advance once a frame in game time, in the render subsystem's step before the cameras
// draw (Simulate() advances one system by hand). Each system draws its random numbers from its own
// generator (`randomSeed`; 0 takes the next seed of a process-wide sequence), so the same seed and the
// same steps give the same particles. A system whose object goes inactive, or that is disabled,
// stops and empties; nothing is simulated or drawn while it is off.
//
//   auto& sparks = go.AddComponent<engine::ParticleSystem>();
//   sparks.bursts = {{0.0f, 30.0f}};
//   sparks.blend = 1; // additive
//   sparks.Play();

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Bounds.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ParticleSystem : public Component {
public:
    enum Shape : int { kPoint = 0, kSphere = 1, kHemisphere = 2, kCone = 3, kBox = 4 };
    enum Space : int { kLocal = 0, kWorld = 1 };
    enum RenderMode : int { kBillboard = 0, kStretched = 1 };
    enum Blend : int { kAlpha = 0, kAdditive = 1 };

    // Bounds on what templates may ask for.
    static constexpr int kMaxParticlesLimit = 20000;
    static constexpr float kMinDuration = 0.05f;
    static constexpr float kMinLifetime = 0.01f;
    static constexpr float kMaxEmissionRate = 100000.0f;
    // Gravity at gravityModifier 1, as the physics has it.
    static constexpr float kGravity = 9.81f;

    struct Particle {
        glm::vec3 position{0.0f}; // in the system's simulation space (local or world)
        float age = 0.0f;
        glm::vec3 velocity{0.0f};
        float lifetime = 1.0f;
        float size = 0.1f; // at birth, before sizeOverLifetime
    };

    ParticleSystem();
    ~ParticleSystem() override;

    // ---- Serialized fields ----
    float duration = 1.0f; // seconds of one cycle
    bool looping = false;
    bool playOnAwake = false; // plays whenever it becomes active and enabled
    bool prewarm = false;     // a looping system starts as if one cycle had already run
    int maxParticles = 256;
    glm::vec2 startLifetime{1.0f, 1.0f}; // min, max seconds
    glm::vec2 startSpeed{5.0f, 5.0f};    // min, max m/s
    glm::vec2 startSize{0.1f, 0.1f};     // min, max metres
    glm::vec4 startColor{1.0f};
    // The colour at the end of a particle's life; any component below 0 (the default) means the
    // start colour.
    glm::vec4 endColor{-1.0f};
    glm::vec2 sizeOverLifetime{1.0f, 1.0f}; // size multiplier at birth, at death
    float gravityModifier = 0.0f;           // 1: 9.81 m/s² down (world -Y)
    float drag = 0.0f;                      // fraction of speed lost per second (exponential)
    float emissionRate = 0.0f;              // particles per second while emitting
    std::vector<glm::vec2> bursts;          // [time s, count], each once per cycle
    int shape = kPoint;
    float shapeRadius = 0.5f;
    float shapeAngle = 25.0f; // cone half-angle, degrees
    glm::vec3 shapeBox{1.0f};
    int simulationSpace = kLocal;
    int renderMode = kBillboard;
    float stretch = 0.05f; // stretched quads: extra length per m/s
    int blend = kAlpha;
    ResourceRef texture; // none: a soft round dot
    int randomSeed = 0;

    // ---- Control ----
    // Restarts the cycle (bursts fire again at their times); particles alive stay.
    void Play();
    // Stops emitting; with `clear` the particles go at once, else the live ones finish their lives
    // (IsPlaying() holds until the last one dies).
    void Stop(bool clear = false);
    // Removes every particle now; emission goes on if the system is emitting.
    void Clear();
    // Emits `count` particles now, whether playing or not and whatever SetEmissionEnabled says
    // (not while the system is inactive or disabled).
    void Emit(int count);
    // Gates rate emission and bursts (the cycle's clock runs on); never Emit().
    void SetEmissionEnabled(bool on) { m_emissionEnabled = on; }
    bool IsEmissionEnabled() const { return m_emissionEnabled; }
    // Within its cycle (a non-looping system stops emitting after `duration`) and not stopped.
    bool IsEmitting() const { return m_emitting; }
    // Played and not finished: emitting, or with particles still alive from its cycle.
    bool IsPlaying() const { return m_playing; }
    std::size_t ParticleCount() const { return m_particles.size(); }
    // Seconds into the current cycle.
    float CycleTime() const { return m_cycleTime; }

    // Advances this system by `seconds` of game time now (split into steps of at most 0.1 s).
    void Simulate(float seconds);
    // Restarts the random sequence (and sets randomSeed).
    void SetRandomSeed(int seed);

    // ---- For the renderer ----
    std::span<const Particle> Particles() const { return m_particles; }
    bool SimulatesInWorld() const { return simulationSpace == kWorld; }
    // Box around every live particle in simulation space, grown by the largest quad; invalid when
    // there are none.
    const Bounds& ParticleBounds() const { return m_bounds; }
    // The same box in world space (what the cameras cull with).
    Bounds WorldBounds() const;
    // The colour and size multiplier at `t` (0 birth .. 1 death) of a particle's life.
    glm::vec4 ColorAt(float t) const;
    float SizeFactorAt(float t) const;
    // The texture named by `texture` (loaded when the name changes); null when none or missing.
    const std::shared_ptr<Texture>& LoadedTexture();

    // Every live system, enabled or not, in creation order.
    static const std::vector<ParticleSystem*>& All();
    // Advances every active and enabled system by `seconds` (the render subsystem's step).
    static void SimulateAll(float seconds);

    void DeclareFields(FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "ParticleSystem"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Settings; // the fields made safe to simulate with
    struct Emitter;  // where particles are born during one step
    Settings Resolve() const;
    void Step(float dt);
    void Integrate(const Settings& s, float dt);
    void EmitOver(const Settings& s, float from, float to, float stepStart, float dt, const Emitter& emitter);
    void Spawn(const Settings& s, const Emitter& emitter, float fraction, float age);
    Emitter CurrentEmitter() const;
    void GrowBounds(const Particle& p, const Settings& s);
    void Prewarm();
    void Reserve();
    float Random01();
    float RandomRange(glm::vec2 range);

    std::vector<Particle> m_particles;
    Bounds m_bounds;
    float m_reach = 0.0f; // the largest half-quad grown into m_bounds
    float m_cycleTime = 0.0f;
    float m_rateAccumulator = 0.0f;
    bool m_playing = false;
    bool m_emitting = false;
    bool m_emissionEnabled = true;
    // The emitter's world position at the end of the last step, so particles born during a step
    // spread along the way the object moved.
    glm::vec3 m_lastEmitterPosition{0.0f};
    bool m_lastEmitterKnown = false;
    std::uint64_t m_random = 0;
    std::string m_loadedTextureName;
    std::shared_ptr<Texture> m_texture;
    bool m_warned = false;
};

} // namespace engine
