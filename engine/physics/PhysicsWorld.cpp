#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <algorithm>
#include <array>
#include <btBulletDynamicsCommon.h>
#include <climits>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <unordered_map>

namespace engine {

namespace {

constexpr const char* kChannel = "physics";
constexpr int kTagCollider = 1;
constexpr int kTagBody = 2;

btVector3 ToBt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

bool Finite(float f) {
    return std::isfinite(f);
}
bool Finite(glm::vec3 v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
bool Finite(glm::quat q) {
    return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w);
}

glm::quat SafeRotation(glm::quat q) {
    if (!Finite(q))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    float len = glm::length(q);
    if (len < 1e-6f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return q / len;
}

btTransform MakeTransform(glm::vec3 p, glm::quat q) {
    return btTransform(ToBt(SafeRotation(q)), ToBt(p));
}

// Rotation that turns +Y onto `dir` (unit).
btQuaternion RotationFromY(const btVector3& dir) {
    btVector3 up(0, 1, 0);
    btScalar d = up.dot(dir);
    if (d > 0.99999f)
        return btQuaternion::getIdentity();
    if (d < -0.99999f)
        return btQuaternion(btVector3(1, 0, 0), SIMD_PI);
    btVector3 axis = up.cross(dir).normalized();
    return btQuaternion(axis, std::acos(std::clamp(d, btScalar(-1), btScalar(1))));
}

} // namespace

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
    std::unique_ptr<btConeTwistConstraint> constraint;
};

struct PairInfo {
    bool trigger = false;
    PhysicsWorld::ContactEvent event;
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
    std::map<std::uint64_t, PairInfo> pairs; // contacts of the last step, by collider pair
    std::vector<ContactEvent> events;
    Id nextId = 1;

    Impl() {
        matrix.fill(Layers::kAll);
        pairFilter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
        world.setGravity(gravity);
    }

    ~Impl() {
        // Bullet crashes at teardown when objects are still in the world: take everything out first.
        for (auto& [id, j] : joints)
            world.removeConstraint(j->constraint.get());
        joints.clear();
        for (auto& [id, c] : colliders)
            if (c->inWorld && c->object) {
                world.removeCollisionObject(c->object.get());
                c->inWorld = false;
            }
        for (auto& [id, b] : bodies)
            world.removeRigidBody(b->rb.get());
        colliders.clear();
        bodies.clear();
    }

    static std::uint64_t PairKey(Id a, Id b) {
        if (a > b)
            std::swap(a, b);
        return (static_cast<std::uint64_t>(a) << 32) | b;
    }

    bool LayersCollide(LayerMask a, LayerMask b) const {
        for (int i = 0; i < Layers::kCount && a != 0; ++i, a >>= 1)
            if ((a & 1u) && (matrix[static_cast<std::size_t>(i)] & b))
                return true;
        return false;
    }

    struct ObjectInfo {
        LayerMask layers = 0;
        bool trigger = false;
        bool mover = false;
        bool dynamic = false;
        const BodyRec* body = nullptr;
    };

    static ObjectInfo Classify(const btCollisionObject* o) {
        ObjectInfo info;
        if (o->getUserIndex() == kTagCollider) {
            auto* c = static_cast<const ColliderRec*>(o->getUserPointer());
            info.layers = Layers::Bit(c->layer);
            info.trigger = c->trigger;
            info.mover = c->character || c->body != nullptr;
            info.body = c->body;
        } else if (o->getUserIndex() == kTagBody) {
            auto* b = static_cast<const BodyRec*>(o->getUserPointer());
            info.layers = b->layerBits;
            info.mover = true;
            info.dynamic = !b->kinematic;
            info.body = b;
        }
        return info;
    }

    bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
        ObjectInfo a = Classify(o0), b = Classify(o1);
        if (!a.mover && !b.mover)
            return false;
        if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic)
            return false;
        if (a.body && a.body == b.body)
            return false;
        return LayersCollide(a.layers, b.layers);
    }

    // The collider behind a hit on object `o`; `child` is the compound child index when known.
    static ColliderRec* Resolve(const btCollisionObject* o, int child) {
        if (o->getUserIndex() == kTagCollider)
            return static_cast<ColliderRec*>(o->getUserPointer());
        if (o->getUserIndex() == kTagBody) {
            auto* b = static_cast<BodyRec*>(o->getUserPointer());
            if (child >= 0 && static_cast<std::size_t>(child) < b->children.size())
                return b->children[static_cast<std::size_t>(child)];
            if (b->children.size() == 1)
                return b->children[0];
        }
        return nullptr;
    }

    static bool ColliderPasses(const ColliderRec& c, const QueryFilter& f) {
        if (!c.enabled || !Layers::InMask(c.layer, f.mask))
            return false;
        if (c.trigger && f.triggers != TriggerInteraction::Collide)
            return false;
        return !(f.skip && f.skip(c.id));
    }

    static bool ObjectPasses(const btCollisionObject* o, const QueryFilter& f) {
        if (o->getUserIndex() == kTagCollider)
            return ColliderPasses(*static_cast<const ColliderRec*>(o->getUserPointer()), f);
        if (o->getUserIndex() == kTagBody)
            return (static_cast<const BodyRec*>(o->getUserPointer())->layerBits & f.mask) != 0;
        return false;
    }

    ColliderRec* FindCollider(Id id) const {
        auto it = colliders.find(id);
        return it == colliders.end() ? nullptr : it->second.get();
    }
    BodyRec* FindBody(Id id) const {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : it->second.get();
    }

    bool BuildShape(ColliderRec& c, const ColliderShape& s) {
        glm::vec3 sc = glm::abs(s.scale);
        if (!Finite(sc) || !Finite(s.center) || !Finite(s.size) || !Finite(s.radius) || !Finite(s.height)) {
            log::Warning(kChannel, "collider shape with non-finite values refused");
            return false;
        }
        std::unique_ptr<btCollisionShape> shape;
        std::vector<btScalar> verts;
        std::vector<int> idx;
        std::unique_ptr<btTriangleIndexVertexArray> iface;
        constexpr float kMin = 1e-4f;
        switch (s.type) {
        case ColliderShape::Type::Box: {
            glm::vec3 half = glm::max(glm::abs(s.size) * sc * 0.5f, glm::vec3(kMin));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Keep the margin inside small boxes so rays hit the true faces.
            box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
            shape = std::move(box);
            break;
        }
        case ColliderShape::Type::Sphere: {
            float r = std::max(std::abs(s.radius) * std::max({sc.x, sc.y, sc.z}), kMin);
            shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShape::Type::Capsule: {
            float r = std::max(std::abs(s.radius) * std::max(sc.x, sc.z), kMin);
            float h = std::abs(s.height) * sc.y;
            shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
            break;
        }
        case ColliderShape::Type::Mesh: {
            if (s.vertices.size() >= static_cast<std::size_t>(INT_MAX / 3) ||
                s.indices.size() >= static_cast<std::size_t>(INT_MAX)) {
                log::Warning(kChannel, "mesh collider too large");
                return false;
            }
            verts.reserve(s.vertices.size() * 3);
            for (auto v : s.vertices) {
                if (!Finite(v)) {
                    log::Warning(kChannel, "mesh collider with non-finite vertex refused");
                    return false;
                }
                glm::vec3 p = v * s.scale;
                verts.insert(verts.end(), {p.x, p.y, p.z});
            }
            std::size_t n = s.vertices.size();
            std::size_t dropped = 0;
            for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
                std::uint32_t a = s.indices[i], b = s.indices[i + 1], d = s.indices[i + 2];
                if (a >= n || b >= n || d >= n || a == b || b == d || a == d) {
                    ++dropped;
                    continue;
                }
                idx.insert(idx.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(d)});
            }
            if (dropped > 0)
                log::Warning(kChannel, "mesh collider: {} bad triangles dropped", dropped);
            if (idx.empty()) {
                log::Warning(kChannel, "mesh collider without triangles refused");
                return false;
            }
            iface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(idx.size() / 3), idx.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(n), verts.data(), static_cast<int>(3 * sizeof(btScalar)));
            shape = std::make_unique<btBvhTriangleMeshShape>(iface.get(), true);
            break;
        }
        }
        c.desc = s;
        c.desc.vertices.clear(); // the shape keeps its own copy
        c.desc.indices.clear();
        c.offset = btTransform(btQuaternion::getIdentity(), ToBt(s.center * s.scale));
        c.shape = std::move(shape);
        c.meshVertices = std::move(verts);
        c.meshIndices = std::move(idx);
        c.meshInterface = std::move(iface);
        return true;
    }

    int CollisionGroup(int layer) const { return static_cast<int>(Layers::Bit(layer)); }

    // (Re)creates the collider's own object, or none when it is a compound child.
    void RefreshObject(ColliderRec& c) {
        if (c.inWorld && c.object) {
            world.removeCollisionObject(c.object.get());
            c.inWorld = false;
        }
        if (c.IsCompoundChild()) {
            c.object.reset();
            return;
        }
        if (!c.object)
            c.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.object;
        o.setCollisionShape(c.shape.get());
        o.setUserIndex(kTagCollider);
        o.setUserPointer(&c);
        int flags = 0;
        if (c.character || c.body)
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        else
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (c.trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setActivationState(DISABLE_DEACTIVATION);
        o.setWorldTransform(WorldTransformOf(c));
        o.setInterpolationWorldTransform(o.getWorldTransform());
        if (c.enabled) {
            world.addCollisionObject(&o, CollisionGroup(c.layer), -1);
            c.inWorld = true;
        }
    }

    btTransform WorldTransformOf(const ColliderRec& c) const {
        if (c.body)
            return c.body->rb->getWorldTransform() * c.pose * c.offset;
        return c.pose * c.offset;
    }

    void RebuildBody(BodyRec& b) {
        bool wasInWorld = b.rb->isInWorld();
        if (wasInWorld)
            world.removeRigidBody(b.rb.get());
        while (b.compound->getNumChildShapes() > 0)
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        b.children.clear();
        b.layerBits = 0;
        for (ColliderRec* c : b.attached) {
            if (!c->enabled)
                continue;
            b.layerBits |= Layers::Bit(c->layer);
            if (!c->IsCompoundChild())
                continue;
            b.compound->addChildShape(c->pose * c->offset, c->shape.get());
            b.children.push_back(c);
        }
        b.rb->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(&b.empty)
                                                   : static_cast<btCollisionShape*>(b.compound.get()));
        ApplyMassAndFlags(b);
        world.addRigidBody(b.rb.get(), b.layerBits ? static_cast<int>(b.layerBits) : 1, -1);
        ApplyGravity(b);
        // Children changed: rebuild the collision pairs of the body.
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b.rb->getBroadphaseHandle(),
                                                                              &dispatcher);
    }

    void ApplyMassAndFlags(BodyRec& b) {
        btRigidBody& rb = *b.rb;
        int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.kinematic) {
            rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setMassProps(0.0f, btVector3(0, 0, 0));
            rb.setActivationState(DISABLE_DEACTIVATION);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            rb.setCollisionFlags(flags);
            btVector3 inertia(0, 0, 0);
            if (b.children.empty())
                inertia.setValue(b.mass / 6.0f, b.mass / 6.0f, b.mass / 6.0f);
            else
                b.compound->calculateLocalInertia(b.mass, inertia);
            rb.setMassProps(b.mass, inertia);
            if (rb.getActivationState() == DISABLE_DEACTIVATION)
                rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        rb.updateInertiaTensor();
        ApplyConstraints(b);
    }

    void ApplyConstraints(BodyRec& b) {
        auto f = [&](std::uint32_t bit) { return (b.constraints & bit) ? 0.0f : 1.0f; };
        b.rb->setLinearFactor(btVector3(f(kFreezePositionX), f(kFreezePositionY), f(kFreezePositionZ)));
        b.rb->setAngularFactor(btVector3(f(kFreezeRotationX), f(kFreezeRotationY), f(kFreezeRotationZ)));
    }

    void ApplyGravity(BodyRec& b) { b.rb->setGravity(b.useGravity ? gravity : btVector3(0, 0, 0)); }

    void ForgetPairs(Id collider) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            Id a = static_cast<Id>(it->first >> 32), b = static_cast<Id>(it->first & 0xFFFFFFFFu);
            if (a == collider || b == collider)
                it = pairs.erase(it);
            else
                ++it;
        }
    }

    void SyncFollowers() {
        for (auto& [id, b] : bodies)
            for (ColliderRec* c : b->attached)
                if (c->object) {
                    c->object->setWorldTransform(WorldTransformOf(*c));
                    if (c->inWorld)
                        world.updateSingleAabb(c->object.get());
                }
    }

    // Velocity of a point of `o` as it was before the step (the solver has already stopped it).
    static btVector3 PointVelocity(const btCollisionObject* o, const btVector3& p) {
        if (o->getUserIndex() == kTagBody) {
            auto* b = static_cast<const BodyRec*>(o->getUserPointer());
            return b->preLinear + b->preAngular.cross(p - b->rb->getCenterOfMassPosition());
        }
        return btVector3(0, 0, 0);
    }

    void CollectContacts() {
        std::map<std::uint64_t, PairInfo> current;
        int n = dispatcher.getNumManifolds();
        for (int m = 0; m < n; ++m) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            const btCollisionObject* o0 = manifold->getBody0();
            const btCollisionObject* o1 = manifold->getBody1();
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& pt = manifold->getContactPoint(p);
                ColliderRec* c0 = Resolve(o0, pt.m_index0);
                ColliderRec* c1 = Resolve(o1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1 || !c0->enabled || !c1->enabled)
                    continue;
                if (!LayersCollide(Layers::Bit(c0->layer), Layers::Bit(c1->layer)))
                    continue;
                bool trigger = c0->trigger || c1->trigger;
                if (!trigger && !c0->IsDynamic() && !c1->IsDynamic())
                    continue;
                std::uint64_t key = PairKey(c0->id, c1->id);
                if (current.count(key))
                    continue;
                PairInfo info;
                info.trigger = trigger;
                ContactEvent& e = info.event;
                btVector3 point = pt.getPositionWorldOnB();
                glm::vec3 normal = ToGlm(pt.m_normalWorldOnB); // from o1 toward o0
                glm::vec3 rel = ToGlm(PointVelocity(o1, point) - PointVelocity(o0, point));
                e.a = c0->id;
                e.b = c1->id;
                if (c0->id > c1->id) {
                    std::swap(e.a, e.b);
                    normal = -normal;
                    rel = -rel;
                }
                e.point = ToGlm(point);
                e.normal = normal;
                e.relativeVelocity = rel;
                current.emplace(key, info);
            }
        }
        for (auto& [key, info] : current)
            if (!pairs.count(key)) {
                ContactEvent e = info.event;
                e.kind = info.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter;
                events.push_back(e);
            }
        for (auto& [key, info] : pairs)
            if (!current.count(key)) {
                ContactEvent e = info.event;
                e.kind = info.trigger ? ContactEvent::Kind::TriggerExit : ContactEvent::Kind::CollisionExit;
                events.push_back(e);
            }
        pairs = std::move(current);
    }

    void RemoveJointRec(JointRec& j) {
        world.removeConstraint(j.constraint.get());
        for (BodyRec* b : {j.a, j.b})
            if (b)
                b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), j.id), b->joints.end());
    }

    // --- queries ---

    struct RayClosest : btCollisionWorld::ClosestRayResultCallback {
        const QueryFilter* f;
        ColliderRec* collider = nullptr;
        RayClosest(const btVector3& a, const btVector3& b, const QueryFilter* filt)
            : ClosestRayResultCallback(a, b), f(filt) {
            m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; // exact on rotated boxes
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            ColliderRec* c =
                Resolve(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
            if (!c || !ColliderPasses(*c, *f))
                return m_closestHitFraction;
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
        RayCandidates(const btVector3& origin, const btVector3& direction, float length,
                      const QueryFilter* filt)
            : from(origin), dir(direction), maxDistance(length), f(filt) {
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
            }
            m_lambda_max = length;
        }
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!ObjectPasses(o, *f))
                return true;
            float t0 = 0.0f, t1 = maxDistance;
            for (int i = 0; i < 3; ++i) {
                float lo = proxy->m_aabbMin[i], hi = proxy->m_aabbMax[i];
                if (std::abs(dir[i]) < 1e-12f) {
                    if (from[i] < lo || from[i] > hi)
                        return true;
                    continue;
                }
                float a = (lo - from[i]) * m_rayDirectionInverse[i];
                float b = (hi - from[i]) * m_rayDirectionInverse[i];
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
        std::vector<ColliderRec*> hitColliders;
        RayAll(const btVector3& a, const btVector3& b, const QueryFilter* filt)
            : AllHitsRayResultCallback(a, b), f(filt) {
            m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            ColliderRec* c =
                Resolve(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
            if (!c || !ColliderPasses(*c, *f))
                return m_closestHitFraction;
            hitColliders.push_back(c);
            return AllHitsRayResultCallback::addSingleResult(r, normalInWorld);
        }
    };

    struct SweepClosest : btCollisionWorld::ClosestConvexResultCallback {
        const QueryFilter* f;
        ColliderRec* collider = nullptr;
        SweepClosest(const btVector3& a, const btVector3& b, const QueryFilter* filt)
            : ClosestConvexResultCallback(a, b), f(filt) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
            ColliderRec* c = Resolve(r.m_hitCollisionObject,
                                     r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
            if (!c || !ColliderPasses(*c, *f))
                return m_closestHitFraction;
            collider = c;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
        }
    };

    struct ContactCollector : btCollisionWorld::ContactResultCallback {
        const QueryFilter* f;
        const btCollisionObject* probe;
        std::vector<Penetration> found;
        ContactCollector(const QueryFilter* filt, const btCollisionObject* p) : f(filt), probe(p) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != probe && ObjectPasses(o, *f);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            bool probeIsA = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probeIsA ? w1->getCollisionObject() : w0->getCollisionObject();
            int index = probeIsA ? index1 : index0;
            if (cp.getDistance() > 1e-4f)
                return 0;
            ColliderRec* c = Resolve(other, index);
            if (!c || !ColliderPasses(*c, *f))
                return 0;
            glm::vec3 n = ToGlm(cp.m_normalWorldOnB);
            Penetration pen;
            pen.collider = c->id;
            pen.normal = probeIsA ? n : -n;
            pen.depth = -cp.getDistance();
            found.push_back(pen);
            return 0;
        }
    };

    static bool ValidRay(glm::vec3 origin, glm::vec3& direction, float& maxDistance) {
        if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0.0f)
            return false;
        float len = glm::length(direction);
        if (len < 1e-8f)
            return false;
        direction /= len;
        maxDistance = std::min(maxDistance, kMaxQueryDistance);
        return true;
    }

    std::optional<Hit> Sweep(const btConvexShape& shape, const btTransform& from, glm::vec3 direction,
                             float maxDistance, const QueryFilter& filter) const {
        btTransform to = from;
        to.setOrigin(from.getOrigin() + ToBt(direction * maxDistance));
        SweepClosest cb(from.getOrigin(), to.getOrigin(), &filter);
        world.convexSweepTest(&shape, from, to, cb);
        if (!cb.hasHit() || !cb.collider)
            return std::nullopt;
        Hit h;
        h.collider = cb.collider->id;
        h.body = cb.collider->body ? cb.collider->body->id : kNone;
        h.point = ToGlm(cb.m_hitPointWorld);
        glm::vec3 n = ToGlm(cb.m_hitNormalWorld);
        float len = glm::length(n);
        h.normal = len > 1e-6f ? n / len : -direction;
        h.distance = cb.m_closestHitFraction * maxDistance;
        return h;
    }

    std::vector<Penetration> Contacts(btCollisionShape& shape, const btTransform& pose,
                                      const QueryFilter& filter) const {
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(pose);
        ContactCollector cb(&filter, &probe);
        const_cast<btDiscreteDynamicsWorld&>(world).contactTest(&probe, cb);
        return std::move(cb.found);
    }

    static bool CapsuleFromPoints(glm::vec3 p0, glm::vec3 p1, float radius,
                                  std::unique_ptr<btConvexShape>& shape, btTransform& pose) {
        if (!Finite(p0) || !Finite(p1) || !Finite(radius) || radius <= 0.0f)
            return false;
        btVector3 a = ToBt(p0), b = ToBt(p1);
        btVector3 axis = b - a;
        btScalar len = axis.length();
        if (len < 1e-5f) {
            shape = std::make_unique<btSphereShape>(radius);
            pose = btTransform(btQuaternion::getIdentity(), a);
        } else {
            shape = std::make_unique<btCapsuleShape>(radius, len);
            pose = btTransform(RotationFromY(axis / len), (a + b) * 0.5f);
        }
        return true;
    }

    static std::vector<Id> UniqueColliders(const std::vector<Penetration>& pens) {
        std::vector<Id> ids;
        for (const auto& p : pens)
            ids.push_back(p.collider);
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl_->gravity);
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    if (!Finite(gravity))
        return;
    impl_->gravity = ToBt(gravity);
    impl_->world.setGravity(impl_->gravity);
    for (auto& [id, b] : impl_->bodies)
        impl_->ApplyGravity(*b);
}

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    w.events.clear();
    if (!(dt > 0.0f) || !Finite(dt))
        return;
    for (auto& [id, b] : w.bodies)
        if (b->kinematic && b->hasTarget) {
            b->rb->setWorldTransform(b->target);
            b->hasTarget = false;
        }
    for (auto& [id, b] : w.bodies) {
        b->preLinear = b->rb->getLinearVelocity();
        b->preAngular = b->rb->getAngularVelocity();
    }
    w.SyncFollowers();
    w.world.stepSimulation(dt, 0, dt);
    w.SyncFollowers();
    w.CollectContacts();
}

const std::vector<PhysicsWorld::ContactEvent>& PhysicsWorld::Events() const {
    return impl_->events;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!Layers::IsValid(a) || !Layers::IsValid(b))
        return;
    auto& m = impl_->matrix;
    auto set = [&](int x, int y) {
        if (collide)
            m[static_cast<std::size_t>(x)] |= Layers::Bit(y);
        else
            m[static_cast<std::size_t>(x)] &= ~Layers::Bit(y);
    };
    set(a, b);
    set(b, a);
    // Pairs found under the old matrix are dropped; the next step finds the allowed ones again.
    btCollisionObjectArray& objects = impl_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->getBroadphaseHandle())
            impl_->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                objects[i]->getBroadphaseHandle(), &impl_->dispatcher);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (!Layers::IsValid(a) || !Layers::IsValid(b))
        return false;
    return (impl_->matrix[static_cast<std::size_t>(a)] & Layers::Bit(b)) != 0;
}

PhysicsWorld::Id PhysicsWorld::AddCollider(const ColliderDesc& desc) {
    Impl& w = *impl_;
    BodyRec* body = nullptr;
    if (desc.body != kNone) {
        body = w.FindBody(desc.body);
        if (!body) {
            log::Warning(kChannel, "collider attached to unknown body {}", desc.body);
            return kNone;
        }
    }
    if (!Finite(desc.position)) {
        log::Warning(kChannel, "collider with non-finite position refused");
        return kNone;
    }
    auto rec = std::make_unique<ColliderRec>();
    if (!w.BuildShape(*rec, desc.shape))
        return kNone;
    rec->id = w.nextId++;
    rec->layer = Layers::IsValid(desc.layer) ? desc.layer : Layers::kDefault;
    rec->trigger = desc.isTrigger;
    rec->character = desc.character && !body;
    rec->body = body;
    rec->pose = MakeTransform(desc.position, desc.rotation);
    rec->user = desc.user;
    ColliderRec& c = *rec;
    w.colliders.emplace(c.id, std::move(rec));
    if (body) {
        body->attached.push_back(&c);
        if (c.IsCompoundChild())
            w.RebuildBody(*body);
        else
            body->layerBits |= Layers::Bit(c.layer);
    }
    w.RefreshObject(c);
    return c.id;
}

void PhysicsWorld::RemoveCollider(Id id) {
    Impl& w = *impl_;
    ColliderRec* c = w.FindCollider(id);
    if (!c)
        return;
    w.ForgetPairs(id);
    if (c->inWorld && c->object)
        w.world.removeCollisionObject(c->object.get());
    c->inWorld = false;
    if (BodyRec* b = c->body) {
        bool wasChild = c->IsCompoundChild();
        b->attached.erase(std::remove(b->attached.begin(), b->attached.end(), c), b->attached.end());
        c->body = nullptr;
        if (wasChild)
            w.RebuildBody(*b);
    }
    w.colliders.erase(id);
}

bool PhysicsWorld::HasCollider(Id id) const {
    return impl_->FindCollider(id) != nullptr;
}

void PhysicsWorld::SetColliderPose(Id id, glm::vec3 position, glm::quat rotation) {
    Impl& w = *impl_;
    ColliderRec* c = w.FindCollider(id);
    if (!c || !Finite(position))
        return;
    c->pose = MakeTransform(position, rotation);
    if (c->IsCompoundChild()) {
        w.RebuildBody(*c->body);
        return;
    }
    if (c->object) {
        c->object->setWorldTransform(w.WorldTransformOf(*c));
        c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
        if (c->inWorld)
            w.world.updateSingleAabb(c->object.get());
    }
}

void PhysicsWorld::SetColliderEnabled(Id id, bool enabled) {
    Impl& w = *impl_;
    ColliderRec* c = w.FindCollider(id);
    if (!c || c->enabled == enabled)
        return;
    c->enabled = enabled;
    if (!enabled)
        w.ForgetPairs(id);
    if (c->body)
        w.RebuildBody(*c->body);
    w.RefreshObject(*c);
}

void PhysicsWorld::SetColliderLayer(Id id, int layer) {
    Impl& w = *impl_;
    ColliderRec* c = w.FindCollider(id);
    if (!c || !Layers::IsValid(layer) || c->layer == layer)
        return;
    c->layer = layer;
    if (c->body)
        w.RebuildBody(*c->body);
    w.RefreshObject(*c);
}

void PhysicsWorld::SetColliderTrigger(Id id, bool isTrigger) {
    Impl& w = *impl_;
    ColliderRec* c = w.FindCollider(id);
    if (!c || c->trigger == isTrigger)
        return;
    w.ForgetPairs(id);
    c->trigger = isTrigger;
    if (c->body)
        w.RebuildBody(*c->body);
    w.RefreshObject(*c);
}

bool PhysicsWorld::SetColliderShape(Id id, const ColliderShape& shape) {
    Impl& w = *impl_;
    ColliderRec* c = w.FindCollider(id);
    if (!c)
        return false;
    // The old shape may still be referenced by the world: take the collider out first.
    if (c->inWorld && c->object) {
        w.world.removeCollisionObject(c->object.get());
        c->inWorld = false;
    }
    BodyRec* b = c->IsCompoundChild() ? c->body : nullptr;
    if (b) {
        b->attached.erase(std::remove(b->attached.begin(), b->attached.end(), c), b->attached.end());
        w.RebuildBody(*b);
    }
    ColliderRec fresh;
    bool ok = w.BuildShape(fresh, shape);
    if (ok) {
        c->desc = fresh.desc;
        c->offset = fresh.offset;
        c->shape = std::move(fresh.shape);
        c->meshVertices = std::move(fresh.meshVertices);
        c->meshIndices = std::move(fresh.meshIndices);
        c->meshInterface = std::move(fresh.meshInterface);
    }
    if (b) {
        b->attached.push_back(c);
        w.RebuildBody(*b);
    }
    w.RefreshObject(*c);
    return ok;
}

std::uint64_t PhysicsWorld::ColliderUser(Id id) const {
    ColliderRec* c = impl_->FindCollider(id);
    return c ? c->user : 0;
}

PhysicsWorld::Id PhysicsWorld::ColliderBody(Id id) const {
    ColliderRec* c = impl_->FindCollider(id);
    return c && c->body ? c->body->id : kNone;
}

int PhysicsWorld::ColliderLayer(Id id) const {
    ColliderRec* c = impl_->FindCollider(id);
    return c ? c->layer : -1;
}

bool PhysicsWorld::IsColliderTrigger(Id id) const {
    ColliderRec* c = impl_->FindCollider(id);
    return c && c->trigger;
}

bool PhysicsWorld::IsColliderEnabled(Id id) const {
    ColliderRec* c = impl_->FindCollider(id);
    return c && c->enabled;
}

bool PhysicsWorld::ColliderBounds(Id id, glm::vec3& min, glm::vec3& max) const {
    ColliderRec* c = impl_->FindCollider(id);
    if (!c || !c->enabled)
        return false;
    btVector3 lo, hi;
    c->shape->getAabb(impl_->WorldTransformOf(*c), lo, hi);
    min = ToGlm(lo);
    max = ToGlm(hi);
    return true;
}

PhysicsWorld::Id PhysicsWorld::AddBody(const BodyDesc& desc) {
    Impl& w = *impl_;
    if (!Finite(desc.position)) {
        log::Warning(kChannel, "body with non-finite position refused");
        return kNone;
    }
    auto rec = std::make_unique<BodyRec>();
    rec->id = w.nextId++;
    rec->compound = std::make_unique<btCompoundShape>(true);
    rec->mass = Finite(desc.mass) && desc.mass > 0.0f ? desc.mass : 1.0f;
    rec->kinematic = desc.kinematic;
    rec->useGravity = desc.useGravity;
    rec->user = desc.user;
    btRigidBody::btRigidBodyConstructionInfo info(rec->mass, nullptr, &rec->empty);
    info.m_startWorldTransform = MakeTransform(desc.position, desc.rotation);
    rec->rb = std::make_unique<btRigidBody>(info);
    rec->rb->setUserIndex(kTagBody);
    rec->rb->setUserPointer(rec.get());
    rec->rb->setFlags(rec->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    BodyRec& b = *rec;
    w.bodies.emplace(b.id, std::move(rec));
    SetDrag(b.id, desc.drag, desc.angularDrag);
    w.RebuildBody(b);
    return b.id;
}

void PhysicsWorld::RemoveBody(Id id) {
    Impl& w = *impl_;
    BodyRec* b = w.FindBody(id);
    if (!b)
        return;
    for (Id j : std::vector<Id>(b->joints))
        RemoveJoint(j);
    std::vector<ColliderRec*> attached = b->attached;
    btTransform bodyPose = b->rb->getWorldTransform();
    w.world.removeRigidBody(b->rb.get());
    b->attached.clear();
    b->children.clear();
    for (ColliderRec* c : attached) {
        w.ForgetPairs(c->id);
        c->pose = bodyPose * c->pose;
        c->body = nullptr;
        w.RefreshObject(*c);
    }
    w.bodies.erase(id);
}

bool PhysicsWorld::HasBody(Id id) const {
    return impl_->FindBody(id) != nullptr;
}

std::uint64_t PhysicsWorld::BodyUser(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? b->user : 0;
}

glm::vec3 PhysicsWorld::BodyPosition(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? ToGlm(b->rb->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::BodyRotation(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? ToGlm(b->rb->getWorldTransform().getRotation()) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsWorld::SetBodyPose(Id id, glm::vec3 position, glm::quat rotation) {
    Impl& w = *impl_;
    BodyRec* b = w.FindBody(id);
    if (!b || !Finite(position))
        return;
    btTransform t = MakeTransform(position, rotation);
    b->rb->setWorldTransform(t);
    b->rb->setInterpolationWorldTransform(t);
    b->hasTarget = false;
    if (!b->kinematic)
        b->rb->activate(true);
    if (b->rb->isInWorld())
        w.world.updateSingleAabb(b->rb.get());
    w.SyncFollowers();
}

void PhysicsWorld::MoveKinematic(Id id, glm::vec3 position, glm::quat rotation) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || !Finite(position))
        return;
    if (!b->kinematic) {
        SetBodyPose(id, position, rotation);
        return;
    }
    b->target = MakeTransform(position, rotation);
    b->hasTarget = true;
}

glm::vec3 PhysicsWorld::Velocity(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(Id id, glm::vec3 v) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic || !Finite(v))
        return;
    b->rb->setLinearVelocity(ToBt(v) * b->rb->getLinearFactor());
    b->rb->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(Id id, glm::vec3 v) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic || !Finite(v))
        return;
    b->rb->setAngularVelocity(ToBt(v) * b->rb->getAngularFactor());
    b->rb->activate(true);
}

void PhysicsWorld::AddForce(Id id, glm::vec3 force, ForceMode mode) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic || !Finite(force))
        return;
    btRigidBody& rb = *b->rb;
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        rb.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        rb.applyCentralForce(f * b->mass);
        break;
    case ForceMode::Impulse:
        rb.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
        break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddForceAtPosition(Id id, glm::vec3 force, glm::vec3 position, ForceMode mode) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic || !Finite(force) || !Finite(position))
        return;
    btRigidBody& rb = *b->rb;
    btVector3 rel = ToBt(position) - rb.getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        rb.applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        rb.applyForce(f * b->mass, rel);
        break;
    case ForceMode::Impulse:
        rb.applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        rb.applyImpulse(f * b->mass, rel);
        break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddTorque(Id id, glm::vec3 torque, ForceMode mode) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic || !Finite(torque))
        return;
    btRigidBody& rb = *b->rb;
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        rb.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse:
        rb.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
        break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddExplosionForce(Id id, float force, glm::vec3 center, float radius,
                                     float upwardsModifier, ForceMode mode) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic || !Finite(force) || !Finite(center) || !Finite(radius) ||
        !Finite(upwardsModifier))
        return;
    glm::vec3 pos = ToGlm(b->rb->getCenterOfMassPosition());
    float dist = glm::length(pos - center);
    if (radius > 0.0f && dist > radius)
        return;
    glm::vec3 from = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 dir = pos - from;
    float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    float scale = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
    AddForce(id, dir * force * scale, mode);
}

void PhysicsWorld::SetKinematic(Id id, bool kinematic) {
    Impl& w = *impl_;
    BodyRec* b = w.FindBody(id);
    if (!b || b->kinematic == kinematic)
        return;
    b->kinematic = kinematic;
    b->hasTarget = false;
    w.RebuildBody(*b);
}

bool PhysicsWorld::IsKinematic(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b && b->kinematic;
}

void PhysicsWorld::SetMass(Id id, float mass) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || !Finite(mass) || mass <= 0.0f)
        return;
    b->mass = mass;
    impl_->ApplyMassAndFlags(*b);
}

float PhysicsWorld::Mass(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetUseGravity(Id id, bool use) {
    BodyRec* b = impl_->FindBody(id);
    if (!b)
        return;
    b->useGravity = use;
    impl_->ApplyGravity(*b);
    if (!b->kinematic)
        b->rb->activate(true);
}

bool PhysicsWorld::UsesGravity(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b && b->useGravity;
}

void PhysicsWorld::SetDrag(Id id, float drag, float angularDrag) {
    BodyRec* b = impl_->FindBody(id);
    if (!b)
        return;
    // Drag d slows a body by the factor e^-d per second; Bullet's damping is the fraction lost per second.
    auto damping = [](float d) { return Finite(d) && d > 0.0f ? 1.0f - std::exp(-d) : 0.0f; };
    b->rb->setDamping(damping(drag), damping(angularDrag));
}

void PhysicsWorld::SetConstraints(Id id, std::uint32_t constraints) {
    BodyRec* b = impl_->FindBody(id);
    if (!b)
        return;
    b->constraints = constraints & kFreezeAll;
    impl_->ApplyConstraints(*b);
}

std::uint32_t PhysicsWorld::Constraints(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? b->constraints : 0;
}

bool PhysicsWorld::IsSleeping(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b && !b->kinematic && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Sleep(Id id) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic)
        return;
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    b->rb->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(Id id) {
    BodyRec* b = impl_->FindBody(id);
    if (b && !b->kinematic)
        b->rb->activate(true);
}

PhysicsWorld::Id PhysicsWorld::AddJoint(const JointDesc& desc) {
    Impl& w = *impl_;
    BodyRec* a = w.FindBody(desc.bodyA);
    BodyRec* b = desc.bodyB == kNone ? nullptr : w.FindBody(desc.bodyB);
    if (!a || (desc.bodyB != kNone && !b) || a == b || !Finite(desc.anchor) || !Finite(desc.axis)) {
        log::Warning(kChannel, "joint between unknown bodies {} and {} refused", desc.bodyA, desc.bodyB);
        return kNone;
    }
    glm::vec3 axis = glm::length(desc.axis) > 1e-6f ? glm::normalize(desc.axis) : glm::vec3(0, 1, 0);
    // The cone-twist frame twists about its X axis.
    btVector3 x = ToBt(axis);
    btQuaternion q = RotationFromY(x) * btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI);
    btTransform frame(q, ToBt(desc.anchor));
    btTransform inA = a->rb->getWorldTransform().inverse() * frame;
    auto rec = std::make_unique<JointRec>();
    rec->id = w.nextId++;
    rec->a = a;
    rec->b = b;
    if (b) {
        btTransform inB = b->rb->getWorldTransform().inverse() * frame;
        rec->constraint = std::make_unique<btConeTwistConstraint>(*a->rb, *b->rb, inA, inB);
    } else {
        rec->constraint = std::make_unique<btConeTwistConstraint>(*a->rb, inA);
    }
    auto rad = [](float deg) {
        return Finite(deg) ? std::clamp(deg, 0.0f, 180.0f) * SIMD_PI / 180.0f : 0.0f;
    };
    float swing = rad(desc.swingLimitDegrees);
    rec->constraint->setLimit(swing, swing, rad(desc.twistLimitDegrees));
    w.world.addConstraint(rec->constraint.get(), true);
    a->joints.push_back(rec->id);
    if (b)
        b->joints.push_back(rec->id);
    Id id = rec->id;
    w.joints.emplace(id, std::move(rec));
    return id;
}

void PhysicsWorld::RemoveJoint(Id id) {
    Impl& w = *impl_;
    auto it = w.joints.find(id);
    if (it == w.joints.end())
        return;
    w.RemoveJointRec(*it->second);
    w.joints.erase(it);
}

bool PhysicsWorld::HasJoint(Id id) const {
    return impl_->joints.count(id) != 0;
}

std::optional<PhysicsWorld::Hit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                       float maxDistance, const QueryFilter& filter) const {
    if (!Impl::ValidRay(origin, direction, maxDistance))
        return std::nullopt;
    // Candidates nearest first, so the ray stops at the first object that hits (Bullet's own rayTest
    // would walk every object along the whole length).
    btVector3 from = ToBt(origin), dir = ToBt(direction);
    Impl::RayCandidates candidates(from, dir, maxDistance, &filter);
    impl_->broadphase.rayTest(from, from + dir * maxDistance, candidates);
    auto& list = candidates.found;
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    float best = maxDistance;
    ColliderRec* bestCollider = nullptr;
    btVector3 bestPoint(0, 0, 0), bestNormal(0, 1, 0);
    const btTransform fromTr(btQuaternion::getIdentity(), from);
    for (const auto& [entry, object] : list) {
        if (entry > best)
            break;
        btVector3 to = from + dir * best;
        Impl::RayClosest cb(from, to, &filter);
        btCollisionWorld::rayTestSingle(fromTr, btTransform(btQuaternion::getIdentity(), to), object,
                                        object->getCollisionShape(), object->getWorldTransform(), cb);
        if (!cb.hasHit() || !cb.collider)
            continue;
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
    Impl::RayAll cb(from, to, &filter);
    impl_->world.rayTest(from, to, cb);
    for (int i = 0; i < cb.m_hitFractions.size(); ++i) {
        Hit h;
        ColliderRec* c = cb.hitColliders[static_cast<std::size_t>(i)];
        h.collider = c->id;
        h.body = c->body ? c->body->id : kNone;
        h.point = ToGlm(cb.m_hitPointWorld[i]);
        h.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld[i]));
        h.distance = cb.m_hitFractions[i] * maxDistance;
        hits.push_back(h);
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<PhysicsWorld::Hit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                          float maxDistance,
                                                          const QueryFilter& filter) const {
    if (!Impl::ValidRay(origin, direction, maxDistance) || !Finite(radius) || radius <= 0.0f)
        return std::nullopt;
    btSphereShape sphere(radius);
    return impl_->Sweep(sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)), direction,
                        maxDistance, filter);
}

std::optional<PhysicsWorld::Hit> PhysicsWorld::CapsuleCast(glm::vec3 p0, glm::vec3 p1, float radius,
                                                           glm::vec3 direction, float maxDistance,
                                                           const QueryFilter& filter) const {
    std::unique_ptr<btConvexShape> shape;
    btTransform pose;
    if (!Impl::ValidRay(p0, direction, maxDistance) || !Impl::CapsuleFromPoints(p0, p1, radius, shape, pose))
        return std::nullopt;
    return impl_->Sweep(*shape, pose, direction, maxDistance, filter);
}

std::vector<PhysicsWorld::Id> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius,
                                                          const QueryFilter& filter) const {
    if (!Finite(center) || !Finite(radius) || radius <= 0.0f)
        return {};
    btSphereShape sphere(radius);
    return Impl::UniqueColliders(
        impl_->Contacts(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), filter));
}

std::vector<PhysicsWorld::Id> PhysicsWorld::OverlapCapsule(glm::vec3 p0, glm::vec3 p1, float radius,
                                                           const QueryFilter& filter) const {
    std::unique_ptr<btConvexShape> shape;
    btTransform pose;
    if (!Impl::CapsuleFromPoints(p0, p1, radius, shape, pose))
        return {};
    return Impl::UniqueColliders(impl_->Contacts(*shape, pose, filter));
}

std::vector<PhysicsWorld::Penetration>
PhysicsWorld::CapsulePenetrations(glm::vec3 p0, glm::vec3 p1, float radius, const QueryFilter& filter) const {
    std::unique_ptr<btConvexShape> shape;
    btTransform pose;
    if (!Impl::CapsuleFromPoints(p0, p1, radius, shape, pose))
        return {};
    return impl_->Contacts(*shape, pose, filter);
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.size();
}
std::size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}

} // namespace engine
