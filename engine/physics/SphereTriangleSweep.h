#pragma once
// Where a moving sphere or capsule first touches a triangle, worked out exactly (the plane, the
// three edges, the three corners) instead of by Bullet's iterative convex cast. Internal to
// engine/physics (its sweeps against mesh colliders); Bullet's vector type, all in one space.

#include <LinearMath/btVector3.h>

namespace engine::physics_detail {

struct SphereTriangleHit {
    btScalar distance = 0; // along the unit direction, from the start
    btVector3 point;       // on the triangle
    btVector3 normal;      // unit, from the triangle toward the sphere
};

// The sphere of `radius` centred at `from` moving `length` along the unit `direction` against
// the triangle `t`. One that starts touching it (within the radius) hits at distance 0 when it
// moves toward it and misses when it moves away or along it.
bool SweepSphereTriangle(const btVector3& from, const btVector3& direction, btScalar length, btScalar radius,
                         const btVector3* t, SphereTriangleHit& hit);

// The same for a capsule: the segment from p0 to p1 (its spheres' centres) grown by `radius`.
bool SweepCapsuleTriangle(const btVector3& p0, const btVector3& p1, const btVector3& direction,
                          btScalar length, btScalar radius, const btVector3* t, SphereTriangleHit& hit);

} // namespace engine::physics_detail
