#include "engine/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

namespace {

using SweepStart = PhysicsWorld::SweepStart;

constexpr float kEpsilon = 1e-5f;
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The capsule's queries. Every move starts by pushing the capsule out of what it overlaps, so the
// sweeps after that start clear of the world (SweepStart::Clear): what they touch at their start
// stops them only when they move into it.
struct Capsule {
    const PhysicsWorld& world;
    const CharacterMotor::Settings& s;
    const PhysicsWorld::QueryFilter& filter;
    float segmentHalf; // half the distance between the two sphere centres
    float cosLimit;
    float highestFoothold = 0.0f; // a ledge rim above this is too high to stand on

    std::optional<PhysicsWorld::Hit> Sweep(glm::vec3 c, glm::vec3 dir, float distance) const {
        glm::vec3 axis(0.0f, segmentHalf, 0.0f);
        return world.CapsuleCast(c - axis, c + axis, s.radius, dir, distance, filter, SweepStart::Clear);
    }

    // Straight up or down, the capsule meets first what its top or bottom sphere meets: the rest of
    // it moves along itself.
    std::optional<PhysicsWorld::Hit> SweepVertical(glm::vec3 c, float sign, float distance) const {
        glm::vec3 end = c + glm::vec3(0.0f, sign * segmentHalf, 0.0f);
        return world.SphereCast(end, s.radius, kUp * sign, distance, filter, SweepStart::Clear);
    }

    bool Walkable(glm::vec3 normal) const { return normal.y >= cosLimit - 1e-4f; }

    // How far it can rise by up to `height` (keeping its skin below a ceiling). A capsule that came
    // closer to the ground than its skin (sliding over a ledge's rim) rises back to it, as a step
    // up and down again would leave it.
    float Lift(glm::vec3 c, float height) const {
        auto hit = SweepVertical(c, 1.0f, height + s.skinWidth);
        return hit ? std::clamp(hit->distance - s.skinWidth, 0.0f, height) : height;
    }

    float Foot(glm::vec3 c) const { return c.y - s.height * 0.5f; }

    // A steep contact on the rim of a ledge whose top is walkable: the capsule rests on the edge.
    bool OnLedgeRim(glm::vec3 c, const PhysicsWorld::Hit& hit) const {
        if (hit.point.y > highestFoothold)
            return false;
        glm::vec3 out(hit.point.x - c.x, 0.0f, hit.point.z - c.z);
        float len = glm::length(out);
        if (len < kEpsilon)
            return false;
        out /= len;
        glm::vec3 origin = hit.point + out * 0.02f + glm::vec3(0.0f, 0.05f, 0.0f);
        auto top = world.Raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), 0.1f, filter);
        return top && Walkable(top->normal);
    }

    glm::vec3 Depenetrate(glm::vec3 c) const {
        glm::vec3 axis(0.0f, segmentHalf, 0.0f);
        for (int i = 0; i < kDepenetrationIterations; ++i) {
            auto deepest = world.DeepestCapsulePenetration(c - axis, c + axis, s.radius, filter);
            if (!deepest || deepest->depth <= 1e-3f || !Finite(deepest->normal))
                break;
            c += deepest->normal * (deepest->depth + 1e-3f);
        }
        return c;
    }

    // Sideways collide-and-slide. Steep surfaces are treated as vertical walls. `blockedLow` is
    // set when something stopped it below the height a step could clear.
    glm::vec3 Slide(glm::vec3 c, glm::vec3 motion, std::uint32_t& flags, bool* blockedLow = nullptr) const {
        glm::vec3 remaining = motion;
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = glm::length(remaining);
            if (len < kEpsilon)
                break;
            glm::vec3 dir = remaining / len;
            auto hit = Sweep(c, dir, len + s.skinWidth);
            if (!hit) {
                c += remaining;
                break;
            }
            if (blockedLow && hit->point.y <= Foot(c) + s.stepOffset + s.skinWidth)
                *blockedLow = true;
            float travel = std::clamp(hit->distance - s.skinWidth, 0.0f, len);
            c += dir * travel;
            glm::vec3 n = hit->normal;
            if (!Walkable(n)) {
                flags |= (n.y < -0.5f) ? CharacterMotor::kAbove : CharacterMotor::kSides;
                n.y = 0.0f;
                float nl = glm::length(n);
                if (nl < kEpsilon)
                    break;
                n /= nl;
            }
            remaining = dir * (len - travel);
            remaining -= n * glm::dot(remaining, n);
        }
        return c;
    }
};

struct Attempt {
    glm::vec3 c{0.0f};
    std::uint32_t flags = CharacterMotor::kNone;
    bool grounded = false;
    glm::vec3 groundNormal{0.0f, 1.0f, 0.0f};
};

// Up by the step and any upward motion, sideways, then down by the step and any downward motion,
// probing `snap` further to stay on the ground.
Attempt Try(const Capsule& cap, glm::vec3 c, glm::vec3 motion, float step, float snap,
            bool* blockedLow = nullptr) {
    const auto& s = cap.s;
    Attempt a;
    glm::vec3 horizontal(motion.x, 0.0f, motion.z);
    float rise = std::max(motion.y, 0.0f);
    float fall = std::max(-motion.y, 0.0f);

    // Up: the step offset plus any upward motion.
    float up = step + rise;
    float climbed = 0.0f;
    if (up > kEpsilon) {
        auto hit = cap.SweepVertical(c, 1.0f, up + s.skinWidth);
        climbed = hit ? std::clamp(hit->distance - s.skinWidth, 0.0f, up) : up;
        if (hit && climbed < up - kEpsilon && climbed < rise + kEpsilon)
            a.flags |= CharacterMotor::kAbove;
        c.y += climbed;
    }

    // Sideways.
    c = cap.Slide(c, horizontal, a.flags, blockedLow);

    // Down: undo the step, then any downward motion; the probe reaches further to stay on stairs.
    float down = std::max(0.0f, climbed - rise) + fall;
    float probe = down + snap;
    if (probe > kEpsilon) {
        auto hit = cap.SweepVertical(c, -1.0f, probe + s.skinWidth);
        if (!hit) {
            c.y -= down;
        } else {
            float travel = std::clamp(hit->distance - s.skinWidth, 0.0f, probe);
            bool walkable = cap.Walkable(hit->normal) || cap.OnLedgeRim(c, *hit);
            if (walkable) {
                c.y -= travel;
                if (hit->distance < s.skinWidth - 1e-4f)
                    c.y += cap.Lift(c, s.skinWidth - hit->distance);
                a.flags |= CharacterMotor::kBelow;
                a.grounded = true;
                a.groundNormal = cap.Walkable(hit->normal) ? hit->normal : kUp;
            } else if (travel <= down + kEpsilon) {
                // Steep ground: land on it and slide down along it with what is left of the fall.
                c.y -= travel;
                a.flags |= CharacterMotor::kBelow;
                glm::vec3 n = hit->normal;
                glm::vec3 rest(0.0f, -(down - travel), 0.0f);
                rest -= n * glm::dot(rest, n);
                std::uint32_t ignored = 0;
                c = cap.Slide(c, rest, ignored);
            } else {
                c.y -= down;
            }
        }
    }
    a.c = c;
    return a;
}

} // namespace

CharacterMotor::Settings CharacterMotor::Sanitized(const Settings& in) {
    Settings s = in;
    auto finiteOr = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    s.radius = std::max(finiteOr(s.radius, 0.5f), 0.01f);
    s.height = std::max(finiteOr(s.height, 2.0f), 2.0f * s.radius);
    if (!Finite(s.center))
        s.center = glm::vec3(0.0f);
    s.skinWidth = std::clamp(finiteOr(s.skinWidth, 0.08f), 0.001f, s.radius);
    s.stepOffset = std::clamp(finiteOr(s.stepOffset, 0.3f), 0.0f, s.height);
    s.slopeLimit = std::clamp(finiteOr(s.slopeLimit, 45.0f), 0.0f, 180.0f);
    return s;
}

CharacterMotor::Result CharacterMotor::Move(const PhysicsWorld& world, const Settings& settings,
                                            glm::vec3 position, glm::vec3 motion, bool wasGrounded,
                                            const PhysicsWorld::QueryFilter& solid) {
    Result result;
    result.position = position;
    if (!Finite(position) || !Finite(motion))
        return result;
    Settings s = Sanitized(settings);
    Capsule cap{world, s, solid, s.height * 0.5f - s.radius, std::cos(glm::radians(s.slopeLimit))};

    glm::vec3 start = cap.Depenetrate(position + s.center);
    cap.highestFoothold = start.y - s.height * 0.5f + s.stepOffset + 1e-3f;
    bool moving = motion.x * motion.x + motion.z * motion.z > kEpsilon * kEpsilon;
    bool canStep = wasGrounded && motion.y <= 0.0f && moving && s.stepOffset > 0.0f;
    float snap = wasGrounded && motion.y <= 0.0f ? s.stepOffset : 0.0f;

    // The level way first. Only when something low stopped it (a ledge, stairs, a ramp's foot) is
    // the step tried: up by the step offset, across, and down again; it is kept unless it led
    // nowhere walkable.
    bool blockedLow = false;
    Attempt a = Try(cap, start, motion, 0.0f, snap, canStep ? &blockedLow : nullptr);
    if (blockedLow) {
        Attempt stepped = Try(cap, start, motion, s.stepOffset, snap);
        if (stepped.grounded || stepped.c.y <= start.y + kEpsilon)
            a = stepped;
    }

    result.position = a.c - s.center;
    result.flags = a.flags;
    result.grounded = a.grounded;
    result.groundNormal = a.groundNormal;
    return result;
}

} // namespace engine
