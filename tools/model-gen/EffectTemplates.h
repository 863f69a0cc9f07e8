#pragma once
// Particle effects as ParticleSystem templates: muzzle flashes, tracers, impacts, rocket launches,
// smoke trails, explosions, blood hits, water splashes. An effect is a root whose children each
// carry one ParticleSystem; the game plays every system under the root when it takes the effect.
// Cones point along the child's +Z: orient an effect's +Z along the barrel, the flight or the
// surface normal of a hit.

#include "tools/model-gen/Catalogue.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace modelgen {

// The serialized fields of one ParticleSystem (defaults as the component's), plus the child object
// that carries it.
struct ParticleSpec {
    std::string name;
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};

    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = false;
    bool prewarm = false;
    glm::vec2 startLifetime{1.0f, 1.0f};
    glm::vec2 startSpeed{5.0f, 5.0f};
    glm::vec2 startSize{0.1f, 0.1f};
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    glm::vec2 sizeOverLifetime{1.0f, 1.0f};
    float gravityModifier = 0.0f;
    float drag = 0.0f;
    float emissionRate = 0.0f;
    std::vector<glm::vec2> bursts; // [time s, count]
    enum Shape { Point = 0, Sphere = 1, Hemisphere = 2, Cone = 3, BoxShape = 4 };
    int shape = Point;
    float shapeRadius = 0.5f;
    float shapeAngle = 25.0f;
    glm::vec3 shapeBox{1.0f};
    int simulationSpace = 0; // 0 local, 1 world
    int renderMode = 0;      // 0 billboard, 1 stretched by velocity
    float stretch = 0.05f;
    int blend = 0; // 0 alpha, 1 additive

    // Enough room for every particle alive at once: the bursts plus the rate over a lifetime.
    int MaxParticles() const;
    // How long one play shows anything: the emission time plus the longest lifetime.
    float VisibleSeconds() const;
};

struct EffectSpec {
    std::vector<ParticleSpec> systems;
    bool known = true; // false: the name says nothing the generator knows; a plain puff stands in
    // How long the effect shows after Play() (looping systems count one cycle).
    float LifeTime() const;
};

// The effect a name asks for ("MuzzleFlashRifle", "ExplosionLarge", "RocketSmokeTrail", ...).
EffectSpec BuildEffect(const std::string& effectName);
// A smoke trail for a flying projectile: "rocket" or "grenade" looks.
EffectSpec DefaultTrail(bool rocket);

// The fields object of a ParticleSystem component.
nlohmann::json ParticleFields(const ParticleSpec& spec);
// Adds one child per system, each with its ParticleSystem, to `object`.
void AddParticleChildren(nlohmann::json& object, const EffectSpec& effect);
// Root named `rootName` with the systems as children.
nlohmann::json EffectTemplate(const std::string& rootName, const EffectSpec& effect);

} // namespace modelgen
