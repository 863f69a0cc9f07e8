#pragma once
// The inside of PhysicsWorld, shared by its source files (and included by nothing else): the
// records behind the ids, the Bullet world they live in, and the conversions between glm and
// Bullet. Each PhysicsWorld*.cpp file defines one concern of Impl:
//   PhysicsWorld.cpp          the Bullet world, gravity and the fixed step
//   PhysicsWorldContacts.cpp  the layer collision matrix, pair filtering and enter/exit events
//   PhysicsWorldShapes.cpp    collider shapes built from a ColliderShape
//   PhysicsWorldColliders.cpp colliders: their own collision objects or a body's compound children
//   PhysicsWorldBodies.cpp    rigid bodies: compound, mass, kinematic switch, drag, sleep
//   PhysicsWorldForces.cpp    forces, torques and explosions
//   PhysicsWorldJoints.cpp    joints between bodies
//   PhysicsWorldQueries.cpp   rays, sweeps and overlaps

#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <algorithm>
#include <array>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

namespace physics_detail {

inline constexpr const char* kChannel = "physics";
// What a Bullet collision object's user pointer points at.
inline constexpr int kTagCollider = 1;
inline constexpr int kTagBody = 2;

inline btVector3 ToBt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

inline bool Finite(float f) {
    return std::isfinite(f);
}
inline bool Finite(glm::vec3 v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
inline bool Finite(glm::quat q) {
    return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w);
}

inline glm::quat SafeRotation(glm::quat q) {
    if (!Finite(q))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    float len = glm::length(q);
    if (len < 1e-6f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return q / len;
}

inline btTransform MakeTransform(glm::vec3 p, glm::quat q) {
    return btTransform(ToBt(SafeRotation(q)), ToBt(p));
}

// Rotation that turns +Y onto `dir` (unit).
inline btQuaternion RotationFromY(const btVector3& dir) {
    btVector3 up(0, 1, 0);
    btScalar d = up.dot(dir);
    if (d > 0.99999f)
        return btQuaternion::getIdentity();
    if (d < -0.99999f)
        return btQuaternion(btVector3(1, 0, 0), SIMD_PI);
    btVector3 axis = up.cross(dir).normalized();
    return btQuaternion(axis, std::acos(std::clamp(d, btScalar(-1), btScalar(1))));
}

} // namespace physics_detail

struct ColliderRec;

struct BodyRec {
    PhysicsWorld::Id id = PhysicsWorld::kNone;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderRec*> attached; // every collider attached to the body
    std::vector<ColliderRec*> children; // the solid ones in the compound, in child order
    std::vector<PhysicsWorld::Id> joints;
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
    bool hasTarget = false;
    btTransform target;
    std::uint32_t constraints = 0;
    LayerMask layerBits = 0;
    btVector3 preLinear{0, 0, 0}; // velocities before the last step, for impact speeds
    btVector3 preAngular{0, 0, 0};
    std::uint64_t user = 0;
    std::uint32_t group = 0; // collision group (0: none)
};

struct ColliderRec {
    PhysicsWorld::Id id = PhysicsWorld::kNone;
    ColliderShape desc;
    int layer = 0;
    bool trigger = false;
    bool character = false;
    bool enabled = true;
    BodyRec* body = nullptr;
    btTransform pose = btTransform::getIdentity();   // world pose, or pose relative to the body
    btTransform offset = btTransform::getIdentity(); // the shape's centre
    std::uint64_t user = 0;
    std::uint32_t group = 0; // own collision group (0: the body's)
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btCollisionObject> object; // own object unless it is a compound child
    bool inWorld = false;

    // A solid convex collider of a body is a child of the body's compound; everything else
    // (static colliders, triggers, characters, meshes riding on a body) is an object of its own.
    bool IsCompoundChild() const {
        return body != nullptr && !trigger && desc.type != ColliderShape::Type::Mesh;
    }
    bool IsDynamic() const { return body != nullptr && !body->kinematic && IsCompoundChild(); }
};

struct JointRec {
    PhysicsWorld::Id id = PhysicsWorld::kNone;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
};

struct PairInfo {
    bool trigger = false;
    PhysicsWorld::ContactEvent event;
};

// A touching pair of colliders (key: PhysicsWorld::Impl::PairKey) and the contact it reports.
struct PairEntry {
    std::uint64_t key = 0;
    std::uint32_t order = 0; // where the step found it: the first contact of a pair is the one kept
    PairInfo info;
};

struct PhysicsWorld::Impl {
    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter pairFilter;
    btVector3 gravity{0.0f, -9.81f, 0.0f};
    std::array<LayerMask, Layers::kCount> matrix{};
    std::unordered_map<Id, std::unique_ptr<ColliderRec>> colliders;
    std::unordered_map<Id, std::unique_ptr<BodyRec>> bodies;
    std::unordered_map<Id, std::unique_ptr<JointRec>> joints;
    // The contacts of the last step, one a collider pair, sorted by key; and the list the next
    // step gathers into (the two trade places, so a steady step allocates nothing).
    std::vector<PairEntry> pairs;
    std::vector<PairEntry> gathering;
    std::vector<ContactEvent> events;
    Id nextId = 1;
    float deactivationTime = 0.8f;

    Impl();
    ~Impl();

    ColliderRec* FindCollider(Id id) const {
        auto it = colliders.find(id);
        return it == colliders.end() ? nullptr : it->second.get();
    }
    BodyRec* FindBody(Id id) const {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : it->second.get();
    }

    // --- contacts (PhysicsWorldContacts.cpp) ---
    struct ObjectInfo {
        LayerMask layers = 0;
        bool trigger = false;
        bool mover = false;
        bool dynamic = false;
        const BodyRec* body = nullptr;
        std::uint32_t group = 0;
    };
    static std::uint64_t PairKey(Id a, Id b);
    bool LayersCollide(LayerMask a, LayerMask b) const;
    static ObjectInfo Classify(const btCollisionObject* o);
    bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const;
    void ForgetPairs(Id collider);
    // Velocity of a point of `o` as it was before the step (the solver has already stopped it).
    static btVector3 PointVelocity(const btCollisionObject* o, const btVector3& p);
    void CollectContacts();

    // --- shapes (PhysicsWorldShapes.cpp) ---
    bool BuildShape(ColliderRec& c, const ColliderShape& s);

    // --- colliders (PhysicsWorldColliders.cpp) ---
    int CollisionGroup(int layer) const { return static_cast<int>(Layers::Bit(layer)); }
    // (Re)creates the collider's own object, or none when it is a compound child.
    void RefreshObject(ColliderRec& c);
    btTransform WorldTransformOf(const ColliderRec& c) const;

    // --- bodies (PhysicsWorldBodies.cpp) ---
    void RebuildBody(BodyRec& b);
    void ApplyMassAndFlags(BodyRec& b);
    void ApplyConstraints(BodyRec& b);
    void ApplyGravity(BodyRec& b);
    // Moves the colliders riding on bodies (triggers, meshes) to their bodies' poses.
    void SyncFollowers();

    // --- joints (PhysicsWorldJoints.cpp) ---
    void RemoveJointRec(JointRec& j);

    // --- queries (PhysicsWorldQueries.cpp) ---
    // The collider behind a hit on object `o`; `child` is the compound child index when known.
    static ColliderRec* Resolve(const btCollisionObject* o, int child);
    static bool ColliderPasses(const ColliderRec& c, const QueryFilter& f);
    static bool ObjectPasses(const btCollisionObject* o, const QueryFilter& f);
    static bool ValidRay(glm::vec3 origin, glm::vec3& direction, float& maxDistance);
    std::optional<Hit> Sweep(btConvexShape& shape, const btTransform& from, glm::vec3 direction,
                             float maxDistance, const QueryFilter& filter, SweepStart start) const;
    // One contact of a probe shape: the point on the collider, the normal that pushes the probe
    // out, and how deep the probe sits (negative: a gap within the touching tolerance).
    struct ProbeContact {
        ColliderRec* collider = nullptr;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 1, 0};
        float depth = 0.0f;
    };
    // The contacts of a probe shape, into `out` (cleared first); with firstOnly it stops at one.
    const std::vector<ProbeContact>& Contacts(btCollisionShape& shape, const btTransform& pose,
                                              const QueryFilter& filter, std::vector<ProbeContact>& out,
                                              bool firstOnly = false) const;
    // The buffer a query collects its contacts in: the world's own, reused from query to query, or
    // one of its own for a query made from inside another's filter.
    class ContactBuffer {
    public:
        explicit ContactBuffer(const Impl& impl);
        ~ContactBuffer();
        ContactBuffer(const ContactBuffer&) = delete;
        ContactBuffer& operator=(const ContactBuffer&) = delete;
        std::vector<ProbeContact>& Get();

    private:
        const Impl& impl_;
        bool shared_;
        std::vector<ProbeContact> own_;
    };
    mutable std::vector<ProbeContact> contactScratch;
    mutable bool contactsInUse = false;
    // The contact a sweep from `from` along `direction` (zero: no motion) reports at its start.
    std::optional<Hit> StartContact(btCollisionShape& shape, const btTransform& from, glm::vec3 direction,
                                    const QueryFilter& filter) const;
    // A query's sphere or capsule (sphere centres p0 and p1), built in place.
    struct ProbeShape {
        btSphereShape sphere{1.0f};
        btCapsuleShape capsule{1.0f, 1.0f};
        btConvexShape* shape = nullptr;
        btTransform pose = btTransform::getIdentity();
        // False for input that is not finite or a radius that is not positive.
        bool Set(glm::vec3 p0, glm::vec3 p1, float radius);
    };
    static std::vector<Id> UniqueColliders(const std::vector<ProbeContact>& contacts);
    static std::vector<Penetration> Penetrations(const std::vector<ProbeContact>& contacts);
};

} // namespace engine
