#pragma once
// Collide-and-slide movement of an upright capsule through a physics world: the heart of the
// character controller, with no scene objects involved.
//
// One Move: push out of anything the capsule already overlaps; lift by the step offset (when on
// the ground and not rising); slide sideways along walls; come back down, landing on walkable
// ground. Slopes steeper than the slope limit act as walls, and a step that would leave the
// capsule on such a slope is taken back. A capsule resting on the rim of a ledge counts as
// grounded, so walking into a step no higher than the step offset rides up over it.

#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

class CharacterMotor {
public:
    enum CollisionFlags : std::uint32_t { kNone = 0, kSides = 1, kAbove = 2, kBelow = 4 };

    struct Settings {
        float radius = 0.5f;
        float height = 2.0f;      // total, both caps included
        glm::vec3 center{0.0f};   // capsule centre relative to the position
        float skinWidth = 0.08f;  // gap kept between the capsule and what it touches
        float stepOffset = 0.3f;  // highest ledge it walks onto
        float slopeLimit = 45.0f; // degrees; steeper ground is a wall
    };

    struct Result {
        glm::vec3 position{0.0f};
        std::uint32_t flags = kNone;
        bool grounded = false;
        glm::vec3 groundNormal{0.0f, 1.0f, 0.0f};
    };

    // Settings made safe: positive radius, height at least two radii, and so on.
    static Settings Sanitized(const Settings& settings);

    // Moves a capsule standing at `position` by `motion`. `solid` says which colliders block it
    // (its own capsule and anything else to pass through must be skipped by the filter).
    static Result Move(const PhysicsWorld& world, const Settings& settings, glm::vec3 position,
                       glm::vec3 motion, bool wasGrounded, const PhysicsWorld::QueryFilter& solid);
};

} // namespace engine
