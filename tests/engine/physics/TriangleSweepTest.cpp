// The exact sphere and capsule sweeps against a triangle (what sweeps against mesh colliders use)
// agree with Bullet's own convex cast, which they stand in for: same hits and misses, same
// normals, and the same distances up to the cast's tolerance (Bullet stops with a gap of up to a
// millimetre; the callers add that millimetre to the radius).
#include "engine/physics/SphereTriangleSweep.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace engine::physics_detail {
namespace {

constexpr btScalar kTolerance = 0.001f; // where Bullet's cast stops short of the touch

struct Case {
    btVector3 triangle[3];
    btVector3 from, direction;
    btScalar length, radius, halfHeight; // halfHeight 0: a sphere
    btQuaternion turn;                   // the capsule's, from upright
};

struct Shapes {
    btSphereShape sphere;
    btCapsuleShape capsule;
    btTriangleShape triangle;
    explicit Shapes(const Case& c)
        : sphere(c.radius), capsule(c.radius, 2 * c.halfHeight),
          triangle(c.triangle[0], c.triangle[1], c.triangle[2]) {
        triangle.setMargin(0);
    }
    btConvexShape* Moving(const Case& c) {
        return c.halfHeight > 0 ? static_cast<btConvexShape*>(&capsule) : &sphere;
    }
};

// How far apart the shape and the triangle are where it starts (negative: how deep it is in).
btScalar StartGap(const Case& c) {
    Shapes shapes(c);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(shapes.Moving(c), &shapes.triangle, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = btTransform(c.turn, c.from);
    in.m_transformB = btTransform::getIdentity();
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    return out.m_hasResult ? out.m_distance : btScalar(-1);
}

// Bullet's cast of the case's shape, as its mesh sweeps do it.
std::optional<SphereTriangleHit> BulletCast(const Case& c) {
    Shapes shapes(c);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btContinuousConvexCollision cast(shapes.Moving(c), &shapes.triangle, &simplex, &depth);
    btConvexCast::CastResult r;
    r.m_fraction = 1;
    const btTransform from(c.turn, c.from), to(c.turn, c.from + c.direction * c.length);
    if (!cast.calcTimeOfImpact(from, to, btTransform::getIdentity(), btTransform::getIdentity(), r) ||
        r.m_normal.length2() <= 1e-4f)
        return std::nullopt;
    SphereTriangleHit hit;
    hit.distance = r.m_fraction * c.length;
    hit.normal = r.m_normal.normalized();
    hit.point = r.m_hitPoint;
    return hit;
}

std::optional<SphereTriangleHit> Exact(const Case& c, btScalar radius) {
    SphereTriangleHit hit;
    bool touched = false;
    if (c.halfHeight > 0) {
        const btVector3 axis = quatRotate(c.turn, btVector3(0, c.halfHeight, 0));
        touched = SweepCapsuleTriangle(c.from - axis, c.from + axis, c.direction, c.length, radius,
                                       c.triangle, hit);
    } else {
        touched = SweepSphereTriangle(c.from, c.direction, c.length, radius, c.triangle, hit);
    }
    return touched ? std::optional(hit) : std::nullopt;
}

TEST(TriangleSweep, AgreesWithBulletsConvexCastOnRandomCases) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), positive(0.05f, 1.0f);
    const auto vec = [&](float scale) { return btVector3(unit(rng), unit(rng), unit(rng)) * scale; };
    int hits = 0, misses = 0, compared = 0, capsules = 0;
    for (int i = 0; i < 8000; ++i) {
        Case c;
        for (btVector3& v : c.triangle)
            v = vec(1.5f);
        c.from = vec(2.0f);
        c.direction = vec(1.0f);
        if (c.direction.length() < 0.1f)
            continue;
        c.direction.normalize();
        c.length = positive(rng) * 4.0f;
        c.radius = positive(rng) * 0.5f;
        c.halfHeight = i % 2 == 0 ? 0.0f : positive(rng) * 0.8f;
        c.turn = i % 4 == 1 ? btQuaternion::getIdentity()
                            : btQuaternion(vec(1.0f).normalized() + btVector3(0, 0, 1e-3f), unit(rng) * 3.0f);
        if ((c.triangle[1] - c.triangle[0]).cross(c.triangle[2] - c.triangle[0]).length() < 0.05f)
            continue;
        // Cases on the edge of touching, where a millimetre decides, and shapes that start in or on
        // the triangle (the callers settle those before they sweep) prove nothing either way.
        const auto inner = Exact(c, c.radius - 0.002f);
        const auto outer = Exact(c, c.radius + kTolerance + 0.002f);
        if (inner.has_value() != outer.has_value() || StartGap(c) < 0.003f)
            continue;
        const auto reference = BulletCast(c);
        const auto exact = Exact(c, c.radius + kTolerance);
        ++compared;
        capsules += c.halfHeight > 0 ? 1 : 0;
        SCOPED_TRACE(testing::Message() << "case " << i << (c.halfHeight > 0 ? " capsule" : " sphere"));
        ASSERT_EQ(exact.has_value(), reference.has_value());
        if (!exact) {
            ++misses;
            continue;
        }
        ++hits;
        // Bullet stops where the gap is somewhere between a millimetre and none: between where
        // the exact sweep with the millimetre stops and where it touches.
        const auto touching = Exact(c, c.radius);
        ASSERT_TRUE(touching.has_value());
        EXPECT_GE(reference->distance, exact->distance - 0.002f);
        EXPECT_LE(reference->distance, touching->distance + 0.002f);
        // Where a flat side meets a flat face the contact is anywhere along a line or patch: the
        // normals agree, the points need not.
        EXPECT_GT(exact->normal.dot(reference->normal), 0.99f);
    }
    EXPECT_GT(compared, 3000);
    EXPECT_GT(capsules, 1500);
    EXPECT_GT(hits, 400);
    EXPECT_GT(misses, 300);
}

TEST(TriangleSweep, KnownContactsOfTheFaceAnEdgeACornerAndAStartTouching) {
    const btVector3 floor[3] = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 2}};
    SphereTriangleHit hit;
    // Straight down onto the face.
    ASSERT_TRUE(SweepSphereTriangle({0, 2, 0}, {0, -1, 0}, 5, 0.5f, floor, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.y(), 1.0f, 1e-5f);
    EXPECT_NEAR(hit.point.y(), 0.0f, 1e-5f);
    // Sideways along +z at the face's height: it meets the edge at z = -1.
    ASSERT_TRUE(SweepSphereTriangle({0, 0, -3}, {0, 0, 1}, 5, 0.5f, floor, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z(), -1.0f, 1e-5f);
    // Onto the corner (0, 0, 2) along -z.
    ASSERT_TRUE(SweepSphereTriangle({0, 0, 4}, {0, 0, -1}, 5, 0.5f, floor, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.point.z(), 2.0f, 1e-5f);
    // Passing beside it, too short, and moving away while touching: no hit.
    EXPECT_FALSE(SweepSphereTriangle({3, 0.2f, 0}, {0, 0, 1}, 5, 0.5f, floor, hit));
    EXPECT_FALSE(SweepSphereTriangle({0, 2, 0}, {0, -1, 0}, 1.4f, 0.5f, floor, hit));
    EXPECT_FALSE(SweepSphereTriangle({0, 0.3f, 0}, {0, 1, 0}, 1, 0.5f, floor, hit));
    // Touching and moving in: a hit at once, pushed out along the face's normal.
    ASSERT_TRUE(SweepSphereTriangle({0, 0.3f, 0}, {0, -1, 0}, 1, 0.5f, floor, hit));
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_NEAR(hit.normal.y(), 1.0f, 1e-5f);

    // An upright capsule walking past a wall's vertical edge (0.2 beside it) meets it with its side.
    const btVector3 wall[3] = {{1, -1, 0}, {1, 3, 0}, {1, -1, 3}};
    ASSERT_TRUE(SweepCapsuleTriangle({0.8f, 0.5f, -2}, {0.8f, 1.5f, -2}, {0, 0, 1}, 4, 0.4f, wall, hit));
    EXPECT_NEAR(hit.distance, 2.0f - std::sqrt(0.4f * 0.4f - 0.2f * 0.2f), 1e-4f);
    // Lying across a floor and dropped onto it: its side lands on the face.
    ASSERT_TRUE(SweepCapsuleTriangle({-0.5f, 1, 0}, {0.5f, 1, 0}, {0, -1, 0}, 3, 0.25f, floor, hit));
    EXPECT_NEAR(hit.distance, 0.75f, 1e-5f);
    EXPECT_NEAR(hit.normal.y(), 1.0f, 1e-5f);
}

} // namespace
} // namespace engine::physics_detail
