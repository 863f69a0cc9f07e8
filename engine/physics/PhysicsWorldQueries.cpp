// PhysicsWorld: rays, sweeps and overlaps, with one-way layer masks.
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SphereTriangleSweep.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine {

using namespace physics_detail;

// Answers rays, sweeps and overlaps by asking Bullet for hits and mapping them back to
// ColliderRecs through each object's user index and pointer. Filtering has two stages:
// ObjectPasses drops whole objects early, then ColliderPasses judges the collider resolved from a
// hit, because one body can carry several. Sweeps first let StartContact settle touches at the
// starting pose, using the same contact test as the overlaps, and then cast with a closest
// fraction that shrinks as hits are accepted. Contacts are gathered in a buffer lent by
// ContactBuffer, so a query made from inside a skip callback does not overwrite the outer one's
// results.
ColliderRec* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int child) {
    if (o->getUserIndex() == kTagCollider)
        return static_cast<ColliderRec*>(o->getUserPointer());
    if (o->getUserIndex() == kTagBody) {
        auto* b = static_cast<BodyRec*>(o->getUserPointer());
        if (child >= 0 && static_cast<std::size_t>(child) < b->children.size())
            return b->children[static_cast<std::size_t>(child)];
        // Without a usable child index the hit is clear only when the body has a single child.
        // With more children the result is null, and the callers drop the hit.
        if (b->children.size() == 1)
            return b->children[0];
    }
    return nullptr;
}

// The caller's skip callback comes last, so it is asked only about colliders that already pass the
// enabled, layer and trigger tests.
bool PhysicsWorld::Impl::ColliderPasses(const ColliderRec& c, const QueryFilter& f) {
    if (!c.enabled || !Layers::InMask(c.layer, f.mask))
        return false;
    if (c.trigger && f.triggers != TriggerInteraction::Collide)
        return false;
    return !(f.skip && f.skip(c.id));
}

// For a body this is a coarse test: one layer bit shared with the mask lets the whole object in,
// and the child that is hit must still pass ColliderPasses. For a collider's own object the full
// test runs here and again on a hit, so skip can be called more than once for one collider.
bool PhysicsWorld::Impl::ObjectPasses(const btCollisionObject* o, const QueryFilter& f) {
    if (o->getUserIndex() == kTagCollider)
        return ColliderPasses(*static_cast<const ColliderRec*>(o->getUserPointer()), f);
    if (o->getUserIndex() == kTagBody)
        return (static_cast<const BodyRec*>(o->getUserPointer())->layerBits & f.mask) != 0;
    return false;
}

namespace {

using Impl = PhysicsWorld::Impl;
using Hit = PhysicsWorld::Hit;
using Penetration = PhysicsWorld::Penetration;

// Shapes closer than this touch.
constexpr float kTouching = 1e-4f;
// A sweep whose direction is within this cosine of a surface's plane moves along it.
constexpr float kAlongSurface = 1e-3f;
// A sweep that starts deeper than this in a collider is inside it, whichever way it moves.
constexpr float kInside = 0.01f;

// Checks a sweep's input: false for non-finite values or a negative distance. A zero direction
// or a zero distance makes a zero-length sweep (direction and distance 0); long ones are cut.
bool ValidSweep(glm::vec3 origin, glm::vec3& direction, float& maxDistance) {
    // Only NaN and negative distances are refused. Infinity gets through and is cut to
    // kMaxQueryDistance below.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f)
        return false;
    float len = glm::length(direction);
    // This has to come before the division by len. With the distance at 0, Sweep can report a
    // start contact but does not cast.
    if (len < 1e-8f || maxDistance == 0.0f) {
        direction = glm::vec3(0.0f);
        maxDistance = 0.0f;
        return true;
    }
    direction /= len;
    maxDistance = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
    return true;
}

struct RayClosest : btCollisionWorld::ClosestRayResultCallback {
    // Borrowed: the filter must outlive the callback.
    const QueryFilter* f;
    ColliderRec* collider = nullptr;
    RayClosest(const btVector3& a, const btVector3& b, const QueryFilter* filt)
        : ClosestRayResultCallback(a, b), f(filt) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; // exact on rotated boxes
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Impl::ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound Bullet passes the child index in m_triangleIndex. For a mesh it is a
        // triangle number, which Resolve ignores because a mesh has a collider object of its own.
        ColliderRec* c =
            Impl::Resolve(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Returning the fraction unchanged leaves the ray at its present length, so a rejected
        // collider does not hide one behind it.
        if (!c || !Impl::ColliderPasses(*c, *f))
            return m_closestHitFraction;
        // Bullet reports only hits nearer than the current fraction, so the collider stored last
        // belongs to the nearest hit.
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Objects whose bounds the ray enters, with the distance at which it enters them.
struct RayCandidates : btBroadphaseRayCallback {
    btVector3 from, dir;
    float maxDistance;
    const QueryFilter* f;
    std::vector<std::pair<float, btCollisionObject*>> found;
    RayCandidates(const btVector3& origin, const btVector3& direction, float length, const QueryFilter* filt)
        : from(origin), dir(direction), maxDistance(length), f(filt) {
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse in place of a division by
            // zero.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The direction is of unit length, so the broadphase limit and the entry values computed
        // in process are plain distances.
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!Impl::ObjectPasses(o, *f))
            return true;
        // The ray is clipped against the box one axis at a time: t0 is the latest entry, t1 the
        // earliest exit. From x = 0 along +X, a box spanning 3 to 5 gives t0 = 3 and t1 = 5. An
        // origin inside the box keeps t0 at 0.
        float t0 = 0.0f, t1 = maxDistance;
        for (int i = 0; i < 3; ++i) {
            float lo = proxy->m_aabbMin[i], hi = proxy->m_aabbMax[i];
            // A ray parallel to this pair of faces either misses the box altogether or is not
            // limited by them, and the huge inverse must not enter the sums.
            if (std::abs(dir[i]) < 1e-12f) {
                if (from[i] < lo || from[i] > hi)
                    return true;
                continue;
            }
            float a = (lo - from[i]) * m_rayDirectionInverse[i];
            float b = (hi - from[i]) * m_rayDirectionInverse[i];
            // A negative direction meets the high face first, so the two distances trade places.
            if (a > b)
                std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1)
                return true;
        }
        found.emplace_back(t0, o);
        return true;
    }
};

struct RayAll : btCollisionWorld::AllHitsRayResultCallback {
    const QueryFilter* f;
    // Runs parallel to the hit arrays of the base class; RaycastAll reads both with one index.
    std::vector<ColliderRec*> hitColliders;
    RayAll(const btVector3& a, const btVector3& b, const QueryFilter* filt)
        : AllHitsRayResultCallback(a, b), f(filt) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Impl::ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ColliderRec* c =
            Impl::Resolve(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // A rejected hit must leave before the push, or the colliders and the base's arrays would
        // no longer line up.
        if (!c || !Impl::ColliderPasses(*c, *f))
            return m_closestHitFraction;
        hitColliders.push_back(c);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Closest contact of a sweep. A contact right at the start that the sweep does not move into
// (grazing along a surface, or leaving it) is passed by; StartContact decided about those.
struct SweepClosest : btCollisionWorld::ClosestConvexResultCallback {
    const QueryFilter* f;
    // Unit length and in world space, to be compared with world-space normals.
    btVector3 dir;
    float length;
    ColliderRec* collider = nullptr;
    SweepClosest(const btVector3& a, const btVector3& b, const QueryFilter* filt, const btVector3& direction,
                 float sweepLength)
        : ClosestConvexResultCallback(a, b), f(filt), dir(direction), length(sweepLength) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Impl::ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        ColliderRec* c = Impl::Resolve(r.m_hitCollisionObject,
                                       r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c || !Impl::ColliderPasses(*c, *f))
            return m_closestHitFraction;
        // The fraction times the sweep length is the distance travelled: 0.00001 of a 5 unit sweep
        // is 0.00005, within kTouching, so it counts as a contact at the start.
        if (r.m_hitFraction * length <= kTouching) {
            // A local normal has to be turned by the object's rotation before it can be compared
            // with the sweep direction.
            btVector3 n = normalInWorld
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Normals point out of the surface, so a dot product near zero is grazing and a
            // positive one is leaving. A normal of zero length says nothing about direction, and
            // such a hit is kept.
            if (n.length2() > 1e-12f && n.normalized().dot(dir) >= -kAlongSurface)
                return m_closestHitFraction;
        }
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Triangles of a mesh collider against a sweep: a triangle whose plane the swept shape stays clear
// of, on one side, up to the nearest hit found so far is passed by without the costly cast (walls
// along which a character slides, the floor under a sideways sweep).
struct MeshSweep : btTriangleConvexcastCallback {
    SweepClosest* result;
    const btCollisionObject* object;
    btVector3 fromLocal, toLocal; // the shape's centre, in the mesh's space
    btMatrix3x3 toShape;          // mesh space to the shape's own
    MeshSweep(const btConvexShape* shape, const btTransform& from, const btTransform& to,
              const btCollisionObject* o, SweepClosest* cb, btScalar margin)
        : btTriangleConvexcastCallback(shape, from, to, o->getWorldTransform(), margin), result(cb),
          object(o) {
        const btTransform toMesh = o->getWorldTransform().inverse();
        fromLocal = toMesh * from.getOrigin();
        toLocal = toMesh * to.getOrigin();
        // The product turns shape axes into mesh axes; for a rotation the transpose is the
        // inverse, which gives mesh to shape.
        toShape = (toMesh.getBasis() * from.getBasis()).transpose();
        meshPose = o->getWorldTransform();
        sweepLength = (toLocal - fromLocal).length();
        sweepDirection =
            sweepLength > btScalar(1e-6) ? (toLocal - fromLocal) / sweepLength : btVector3(0, 0, 0);
        // Shapes that match neither branch keep exactRadius at 0 and go through Bullet's own
        // triangle cast.
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            exactRadius = static_cast<const btSphereShape*>(shape)->getRadius();
        } else if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
                   shape->getLocalScaling() == btVector3(1, 1, 1)) {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            // The half axis below is laid along the shape's Y, so capsules along another axis are
            // left to Bullet's cast.
            if (capsule->getUpAxis() == 1) {
                exactRadius = capsule->getRadius();
                halfAxis = (toMesh.getBasis() * from.getBasis()) * btVector3(0, capsule->getHalfHeight(), 0);
            }
        }
    }
    static constexpr btScalar kCastTolerance = btScalar(0.001);
    btTransform meshPose;
    btScalar sweepLength = 0;
    btVector3 sweepDirection{0, 0, 0};
    btScalar exactRadius = 0;    // a sphere's or an upright capsule's radius, else 0
    btVector3 halfAxis{0, 0, 0}; // a capsule's: from its centre to a sphere's centre
    // How far the shape reaches from its centre along the unit mesh-space direction d.
    btScalar Reach(const btVector3& d) const {
        // The farthest point is looked up in the shape's own axes. Rotation keeps dot products, so
        // the reach is equally valid in mesh space.
        return m_convexShape->localGetSupportingVertex(toShape * d).dot(toShape * d);
    }
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        btVector3 n = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
        const btScalar len = n.length();
        // The fraction in result shrinks with each accepted hit while m_hitFraction is seeded once
        // before the walk, so the smaller one is the present limit.
        const btScalar best = std::min(m_hitFraction, result->m_closestHitFraction);
        // A triangle with no area has no usable plane, so it skips the early test and goes on to
        // the exact one.
        if (len > btScalar(1e-9)) {
            n /= len;
            const btVector3 end = fromLocal + (toLocal - fromLocal) * best;
            // Signed distances of the shape's centre from the plane at both ends of the path. They
            // change linearly along it, so the smaller and larger of the two bound the whole
            // motion.
            const btScalar d0 = n.dot(fromLocal - triangle[0]), d1 = n.dot(end - triangle[0]);
            // Clear of the plane by more than the cast's own tolerance (it reports contacts within
            // a millimetre) plus the triangle's margin, in front of it or behind it all the way.
            const btScalar clear = btScalar(0.002) + m_triangleCollisionMargin;
            // For a sphere of radius 0.5 and no margin, a nearest centre distance of 0.51 leaves a
            // gap of 0.01, above 0.002, and the triangle is passed by. At 0.501 the gap is 0.001
            // and it is tested.
            if (std::min(d0, d1) - Reach(-n) > clear || std::max(d0, d1) + Reach(n) < -clear)
                return;
        }
        // The fraction below divides by sweepLength, so a sweep of almost no length takes Bullet's
        // cast instead.
        if (exactRadius > 0 && sweepLength > btScalar(1e-6)) {
            // A sphere's or capsule's first touch is worked out exactly, with the cast's tolerance
            // of a millimetre kept: it stops where the gap closes to that.
            SphereTriangleHit hit;
            const btScalar radius = exactRadius + m_triangleCollisionMargin + kCastTolerance;
            // A zero halfAxis marks a sphere. A capsule is handed over as the segment between the
            // centres of its two end spheres.
            const bool touched =
                halfAxis.isZero()
                    ? SweepSphereTriangle(fromLocal, sweepDirection, sweepLength, radius, triangle, hit)
                    : SweepCapsuleTriangle(fromLocal - halfAxis, fromLocal + halfAxis, sweepDirection,
                                           sweepLength, radius, triangle, hit);
            if (touched) {
                // The exact sweep returns a distance, while Bullet's callbacks compare fractions
                // of the whole sweep.
                const btScalar fraction = hit.distance / sweepLength;
                if (fraction < m_hitFraction)
                    reportHit(meshPose.getBasis() * hit.normal, meshPose * hit.point, fraction, partId,
                              triangleIndex);
            }
            // The exact answer is final even for a miss; falling through would test the triangle a
            // second time.
            return;
        }
        btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
    }
    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int partId,
                       int triangleIndex) override {
        // An equal fraction still goes on, so a later triangle at the same distance can replace
        // the earlier one.
        if (fraction > result->m_closestHitFraction)
            return fraction;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = partId;
        info.m_triangleIndex = triangleIndex;
        btCollisionWorld::LocalConvexResult r(object, &info, normal, point, fraction);
        // True marks the normal as already in world space, so SweepClosest must not rotate it
        // again.
        return result->addSingleResult(r, true);
    }
};

// The objects whose bounds a swept shape's bounds pass through, each swept against as found.
struct SweepCandidates : btBroadphaseRayCallback {
    const btConvexShape* shape;
    btTransform from, to;
    SweepClosest* result;
    SweepCandidates(const btConvexShape* s, const btTransform& a, const btTransform& b, SweepClosest* cb)
        : shape(s), from(a), to(b), result(cb) {
        const btVector3 delta = to.getOrigin() - from.getOrigin();
        const btVector3 dir = delta.fuzzyZero() ? btVector3(0, 0, 0) : delta.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The direction is normalized, so this product is the length of the sweep; for a sweep
        // without motion it is 0.
        m_lambda_max = dir.dot(delta);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (result->m_closestHitFraction == btScalar(0))
            return false; // nothing comes nearer than the start
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result->needsCollision(o->getBroadphaseHandle()))
            return true;
        const btCollisionShape* target = o->getCollisionShape();
        if (target->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            auto* mesh = static_cast<btBvhTriangleMeshShape*>(const_cast<btCollisionShape*>(target));
            MeshSweep cb(shape, from, to, o, result, mesh->getMargin());
            // Starting from the best hit on earlier objects lets triangles beyond it be dropped at
            // once.
            cb.m_hitFraction = result->m_closestHitFraction;
            const btTransform toMesh = o->getWorldTransform().inverse();
            btVector3 lo, hi;
            // The bounds are taken with the rotation alone, centred on the origin, because
            // performConvexcast carries them along the path itself.
            shape->getAabb(btTransform(toMesh.getBasis() * to.getBasis()), lo, hi);
            mesh->performConvexcast(&cb, cb.fromLocal, cb.toLocal, lo, hi);
        } else {
            // Other shapes use Bullet's query with the same result object, so a hit here also
            // shortens the sweep for the candidates that follow.
            btCollisionWorld::objectQuerySingle(shape, from, to, o, target, o->getWorldTransform(), *result,
                                                0);
        }
        return true;
    }
};

struct ContactCollector : btCollisionWorld::ContactResultCallback {
    const QueryFilter* f;
    const btCollisionObject* probe;
    std::vector<Impl::ProbeContact>& found;
    bool firstOnly; // stop looking once one contact is found
    ContactCollector(const QueryFilter* filt, const btCollisionObject* p,
                     std::vector<Impl::ProbeContact>& out, bool first)
        : f(filt), probe(p), found(out), firstOnly(first) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // With firstOnly this keeps further objects out, but contacts of the object being tested
        // still arrive. The list can therefore hold more than one, and callers should ask only
        // whether it is empty.
        return !(firstOnly && !found.empty()) && o != probe && Impl::ObjectPasses(o, *f);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may list the probe as either object of the pair, so the index, point and normal
        // below are picked by its side.
        bool probeIsA = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = probeIsA ? index1 : index0;
        // A positive distance is a gap. Bullet can report points that do not touch yet, and those
        // beyond kTouching are dropped.
        if (cp.getDistance() > kTouching)
            return 0;
        ColliderRec* c = Impl::Resolve(other, index);
        if (!c || !Impl::ColliderPasses(*c, *f))
            return 0;
        Impl::ProbeContact contact;
        contact.collider = c;
        contact.point = probeIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        // Bullet's normal points from B towards A. It is flipped when the probe is B, so the
        // stored normal leads out of the collider towards the probe.
        contact.normal = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // Bullet's distance is negative when shapes overlap: -0.02 becomes a depth of 0.02.
        contact.depth = -cp.getDistance();
        found.push_back(contact);
        return 0;
    }
};

} // namespace

// Stricter than ValidSweep: a zero direction or distance is refused, as a ray has no start contact
// to fall back on. On success the direction is of unit length and an infinite distance has been
// cut.
bool PhysicsWorld::Impl::ValidRay(glm::vec3 origin, glm::vec3& direction, float& maxDistance) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0.0f)
        return false;
    float len = glm::length(direction);
    if (len < 1e-8f)
        return false;
    direction /= len;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

// Expects what ValidSweep leaves behind: a unit direction with a positive distance, or both zero.
// The shape is borrowed for the call.
std::optional<PhysicsWorld::Hit> PhysicsWorld::Impl::Sweep(btConvexShape& shape, const btTransform& from,
                                                           glm::vec3 direction, float maxDistance,
                                                           const QueryFilter& filter,
                                                           SweepStart start) const {
    // A touch at the start wins over anything farther along, so it is settled before the cast.
    if (start == SweepStart::Tested)
        if (auto touching = StartContact(shape, from, direction, filter))
            return touching;
    // A sweep without length ends here.
    if (maxDistance <= 0.0f)
        return std::nullopt;
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(direction * maxDistance));
    SweepClosest cb(from.getOrigin(), to.getOrigin(), &filter, ToBt(direction), maxDistance);
    // As btCollisionWorld::convexSweepTest, with mesh colliders swept triangle by triangle through
    // MeshSweep.
    btVector3 linear, angular, lo, hi;
    btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
    // Rotation without position, because the box is used as an extent around the path from the
    // start to the end.
    btTransform rotation(from.getRotation());
    shape.calculateTemporalAabb(rotation, linear, angular, 1.0f, lo, hi);
    SweepCandidates candidates(&shape, from, to, &cb);
    // The broadphase's rayTest is not a const method, hence the cast inside this const query.
    const_cast<btDbvtBroadphase&>(broadphase).rayTest(from.getOrigin(), to.getOrigin(), candidates, lo, hi);
    if (!cb.hasHit() || !cb.collider)
        return std::nullopt;
    Hit h;
    h.collider = cb.collider->id;
    h.body = cb.collider->body ? cb.collider->body->id : kNone;
    h.point = ToGlm(cb.m_hitPointWorld);
    glm::vec3 n = ToGlm(cb.m_hitNormalWorld);
    float len = glm::length(n);
    // If the hit has no usable normal, one facing back against the sweep stands in.
    h.normal = len > 1e-6f ? n / len : -direction;
    // A fraction of 0.25 on an 8 unit sweep is a distance of 2.
    h.distance = cb.m_closestHitFraction * maxDistance;
    return h;
}

std::optional<PhysicsWorld::Hit> PhysicsWorld::Impl::StartContact(btCollisionShape& shape,
                                                                  const btTransform& from,
                                                                  glm::vec3 direction,
                                                                  const QueryFilter& filter) const {
    const bool still = direction == glm::vec3(0.0f);
    const btVector3 dir = ToBt(direction);
    // Must live as long as contacts and best are used, since both refer to its storage.
    ContactBuffer buffer(*this);
    const std::vector<ProbeContact>& contacts = Contacts(shape, from, filter, buffer.Get());
    const ProbeContact* best = nullptr;
    for (const ProbeContact& c : contacts) {
        // Such a normal cannot be normalized, here or when the hit is filled in.
        if (c.normal.length2() < 1e-12f)
            continue;
        float along = c.normal.normalized().dot(dir);
        bool into = along < -kAlongSurface;
        // Against a floor with normal +Y, moving sideways gives 0 and counts only when deeper than
        // kInside. Moving down gives a negative value and counts at any depth. Moving up gives a
        // positive one and is let go, so a shape can leave a collider it sits in.
        bool inside = c.depth > kInside && along <= kAlongSurface;
        // A sweep that does not move has no direction to judge by, so any touch with a usable
        // normal counts.
        if (!still && !into && !inside)
            continue;
        // The deepest contact wins, and equal depths go to the lower collider id, so the choice
        // between colliders does not hang on Bullet's contact order.
        if (!best || c.depth > best->depth || (c.depth == best->depth && c.collider->id < best->collider->id))
            best = &c;
    }
    if (!best)
        return std::nullopt;
    Hit h;
    h.collider = best->collider->id;
    h.body = best->collider->body ? best->collider->body->id : kNone;
    h.point = ToGlm(best->point);
    h.normal = glm::normalize(ToGlm(best->normal));
    h.distance = 0.0f;
    return h;
}

// The result is out itself, returned by reference; it stays valid only as long as the caller's
// buffer does.
const std::vector<PhysicsWorld::Impl::ProbeContact>&
PhysicsWorld::Impl::Contacts(btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter,
                             std::vector<ProbeContact>& out, bool firstOnly) const {
    out.clear();
    // A temporary object that is not added to the world; contactTest needs only its shape and
    // pose.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    ContactCollector cb(&filter, &probe, out, firstOnly);
    const_cast<btDiscreteDynamicsWorld&>(world).contactTest(&probe, cb);
    return out;
}

// Whoever finds the flag clear takes the world's scratch list and sets it. A query made by a skip
// callback while contacts are gathered finds it set and uses own_ instead. shared_ has to be read
// before the flag changes.
PhysicsWorld::Impl::ContactBuffer::ContactBuffer(const Impl& impl)
    : impl_(impl), shared_(!impl.contactsInUse) {
    if (shared_)
        impl_.contactsInUse = true;
}

PhysicsWorld::Impl::ContactBuffer::~ContactBuffer() {
    // Only the buffer that took the scratch list gives it back; a nested one releasing it would
    // expose the outer query's contacts to the next query.
    if (shared_)
        impl_.contactsInUse = false;
}

// The reference must not be kept past the buffer's life, as a later query clears and refills the
// scratch list.
std::vector<PhysicsWorld::Impl::ProbeContact>& PhysicsWorld::Impl::ContactBuffer::Get() {
    return shared_ ? impl_.contactScratch : own_;
}

bool PhysicsWorld::Impl::ProbeShape::Set(glm::vec3 p0, glm::vec3 p1, float radius) {
    if (!Finite(p0) || !Finite(p1) || !Finite(radius) || radius <= 0.0f)
        return false;
    btVector3 a = ToBt(p0), b = ToBt(p1);
    btVector3 axis = b - a;
    btScalar len = axis.length();
    // Centres this close make a sphere, which also avoids dividing by a length near zero below.
    if (len < 1e-5f) {
        sphere.setUnscaledRadius(radius);
        // Points into this same object, so a ProbeShape must not be copied or moved once Set has
        // run.
        shape = &sphere;
        pose = btTransform(btQuaternion::getIdentity(), a);
    } else {
        // Bullet's height is the distance between the sphere centres, without the caps. Centres at
        // y = 0.5 and 1.5 with radius 0.5 give height 1, 2 overall, centred at y = 1.
        capsule = btCapsuleShape(radius, len);
        shape = &capsule;
        // Bullet's capsule stands along Y, so it is turned onto the axis and placed at the
        // midpoint.
        pose = btTransform(RotationFromY(axis / len), (a + b) * 0.5f);
    }
    return true;
}

std::vector<PhysicsWorld::Id> PhysicsWorld::Impl::UniqueColliders(const std::vector<ProbeContact>& contacts) {
    std::vector<Id> ids;
    for (const auto& c : contacts)
        ids.push_back(c.collider->id);
    // unique drops only neighbouring repeats, so the ids are sorted first: 7, 3, 7 becomes 3, 7, 7
    // and then 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Gives one entry for each contact, so a collider touched at several points appears several times.
std::vector<PhysicsWorld::Penetration>
PhysicsWorld::Impl::Penetrations(const std::vector<ProbeContact>& contacts) {
    std::vector<Penetration> pens;
    pens.reserve(contacts.size());
    for (const auto& c : contacts) {
        Penetration p;
        p.collider = c.collider->id;
        p.normal = ToGlm(c.normal);
        p.depth = c.depth;
        pens.push_back(p);
    }
    return pens;
}

std::optional<PhysicsWorld::Hit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                       float maxDistance, const QueryFilter& filter) const {
    if (!Impl::ValidRay(origin, direction, maxDistance))
        return std::nullopt;
    // Candidates nearest first, so the ray stops at the first object that hits (Bullet's own rayTest
    // would walk every object along the whole length).
    btVector3 from = ToBt(origin), dir = ToBt(direction);
    RayCandidates candidates(from, dir, maxDistance, &filter);
    impl_->broadphase.rayTest(from, from + dir * maxDistance, candidates);
    auto& list = candidates.found;
    // The early exit in the loop below relies on this order.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    float best = maxDistance;
    ColliderRec* bestCollider = nullptr;
    btVector3 bestPoint(0, 0, 0), bestNormal(0, 1, 0);
    const btTransform fromTr(btQuaternion::getIdentity(), from);
    for (const auto& [entry, object] : list) {
        // Bounds entered beyond the best hit cannot hold a nearer one, and neither can the
        // candidates after them.
        if (entry > best)
            break;
        // Each ray is cut to the best distance so far, so an object behind the present hit reports
        // nothing.
        btVector3 to = from + dir * best;
        RayClosest cb(from, to, &filter);
        btCollisionWorld::rayTestSingle(fromTr, btTransform(btQuaternion::getIdentity(), to), object,
                                        object->getCollisionShape(), object->getWorldTransform(), cb);
        if (!cb.hasHit() || !cb.collider)
            continue;
        // The fraction belongs to the shortened ray. From 10, a hit at 0.5 gives 5; the next ray
        // is 5 long, and a hit at 0.8 gives 4.
        float d = cb.m_closestHitFraction * best;
        if (d <= best) {
            best = d;
            bestCollider = cb.collider;
            bestPoint = cb.m_hitPointWorld;
            bestNormal = cb.m_hitNormalWorld;
        }
    }
    if (!bestCollider)
        return std::nullopt;
    Hit h;
    h.collider = bestCollider->id;
    h.body = bestCollider->body ? bestCollider->body->id : kNone;
    h.point = ToGlm(bestPoint);
    h.normal = glm::normalize(ToGlm(bestNormal));
    h.distance = best;
    return h;
}

std::vector<PhysicsWorld::Hit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                                        float maxDistance, const QueryFilter& filter) const {
    std::vector<Hit> hits;
    if (!Impl::ValidRay(origin, direction, maxDistance))
        return hits;
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    RayAll cb(from, to, &filter);
    // Every hit is wanted here, so the whole length is tested without the nearest-first search of
    // Raycast.
    impl_->world.rayTest(from, to, cb);
    for (int i = 0; i < cb.m_hitFractions.size(); ++i) {
        Hit h;
        // The same index works for both lists because RayAll adds to them together.
        ColliderRec* c = cb.hitColliders[static_cast<std::size_t>(i)];
        h.collider = c->id;
        h.body = c->body ? c->body->id : kNone;
        h.point = ToGlm(cb.m_hitPointWorld[i]);
        h.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld[i]));
        h.distance = cb.m_hitFractions[i] * maxDistance;
        hits.push_back(h);
    }
    // Bullet reports hits in no useful order. Hits at equal distances may come out either way
    // round, and a mesh can appear once for each triangle crossed.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<PhysicsWorld::Hit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                          float maxDistance, const QueryFilter& filter,
                                                          SweepStart start) const {
    // ValidSweep also normalizes direction and cuts maxDistance in place, so it must run before
    // Sweep reads them.
    if (!ValidSweep(origin, direction, maxDistance) || !Finite(radius) || radius <= 0.0f)
        return std::nullopt;
    btSphereShape sphere(radius);
    return impl_->Sweep(sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)), direction,
                        maxDistance, filter, start);
}

std::optional<PhysicsWorld::Hit> PhysicsWorld::CapsuleCast(glm::vec3 p0, glm::vec3 p1, float radius,
                                                           glm::vec3 direction, float maxDistance,
                                                           const QueryFilter& filter,
                                                           SweepStart start) const {
    Impl::ProbeShape probe;
    // The first check covers p0 and the motion, Set covers p1 and the radius. The probe's pose is
    // its centre, and that is the point the sweep moves.
    if (!ValidSweep(p0, direction, maxDistance) || !probe.Set(p0, p1, radius))
        return std::nullopt;
    return impl_->Sweep(*probe.shape, probe.pose, direction, maxDistance, filter, start);
}

std::vector<PhysicsWorld::Id> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius,
                                                          const QueryFilter& filter) const {
    if (!Finite(center) || !Finite(radius) || radius <= 0.0f)
        return {};
    btSphereShape sphere(radius);
    Impl::ContactBuffer buffer(*impl_);
    // The ids are copied out before the buffer is given back at the end of the function.
    return Impl::UniqueColliders(impl_->Contacts(
        sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), filter, buffer.Get()));
}

std::vector<PhysicsWorld::Id> PhysicsWorld::OverlapCapsule(glm::vec3 p0, glm::vec3 p1, float radius,
                                                           const QueryFilter& filter) const {
    Impl::ProbeShape probe;
    if (!probe.Set(p0, p1, radius))
        return {};
    Impl::ContactBuffer buffer(*impl_);
    return Impl::UniqueColliders(impl_->Contacts(*probe.shape, probe.pose, filter, buffer.Get()));
}

// Stops looking at further objects after the first contact, so it costs less than OverlapCapsule
// when only a yes or no is needed. Invalid input counts as no overlap.
bool PhysicsWorld::CheckCapsule(glm::vec3 p0, glm::vec3 p1, float radius, const QueryFilter& filter) const {
    Impl::ProbeShape probe;
    if (!probe.Set(p0, p1, radius))
        return false;
    Impl::ContactBuffer buffer(*impl_);
    return !impl_->Contacts(*probe.shape, probe.pose, filter, buffer.Get(), true).empty();
}

std::vector<PhysicsWorld::Penetration>
PhysicsWorld::CapsulePenetrations(glm::vec3 p0, glm::vec3 p1, float radius, const QueryFilter& filter) const {
    Impl::ProbeShape probe;
    if (!probe.Set(p0, p1, radius))
        return {};
    Impl::ContactBuffer buffer(*impl_);
    return Impl::Penetrations(impl_->Contacts(*probe.shape, probe.pose, filter, buffer.Get()));
}

std::optional<PhysicsWorld::Penetration>
PhysicsWorld::DeepestCapsulePenetration(glm::vec3 p0, glm::vec3 p1, float radius,
                                        const QueryFilter& filter) const {
    Impl::ProbeShape probe;
    if (!probe.Set(p0, p1, radius))
        return std::nullopt;
    // Declared before deepest, which points into it; the values are copied into the result before
    // it is released.
    Impl::ContactBuffer buffer(*impl_);
    const Impl::ProbeContact* deepest = nullptr;
    for (const Impl::ProbeContact& c : impl_->Contacts(*probe.shape, probe.pose, filter, buffer.Get()))
        if (!deepest || c.depth > deepest->depth)
            deepest = &c;
    if (!deepest)
        return std::nullopt;
    Penetration p;
    p.collider = deepest->collider->id;
    p.normal = ToGlm(deepest->normal);
    p.depth = deepest->depth;
    return p;
}

} // namespace engine
