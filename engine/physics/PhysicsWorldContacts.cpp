// PhysicsWorld: the layer collision matrix, which pairs may touch, and the enter/exit events of a step.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

// Decides which objects may collide and turns the contacts of a step into enter and exit events.
// PairAllowed judges whole objects by what Classify reads from their records; CollectContacts then
// looks at the exact colliders behind each contact point. It compares the pairs touching now with
// those in pairs from the time before and appends the differences to events. Both lists must stay
// sorted by PairKey, since they are searched by bisection.
std::uint64_t PhysicsWorld::Impl::PairKey(Id a, Id b) {
    if (a > b)
        std::swap(a, b);
    // The lower id goes in the upper half, so the order of arguments does not matter: (7, 3) and
    // (3, 7) both give 3 << 32 | 7.
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// Walks the set bits of a and tests each one's matrix row against b. For a = 5 these are rows 0
// and 2; one hit is enough, and an empty mask collides with nothing.
bool PhysicsWorld::Impl::LayersCollide(LayerMask a, LayerMask b) const {
    for (int i = 0; i < Layers::kCount && a != 0; ++i, a >>= 1)
        if ((a & 1u) && (matrix[static_cast<std::size_t>(i)] & b))
            return true;
    return false;
}

PhysicsWorld::Impl::ObjectInfo PhysicsWorld::Impl::Classify(const btCollisionObject* o) {
    ObjectInfo info;
    if (o->getUserIndex() == kTagCollider) {
        auto* c = static_cast<const ColliderRec*>(o->getUserPointer());
        info.layers = Layers::Bit(c->layer);
        info.trigger = c->trigger;
        info.mover = c->character || c->body != nullptr;
        info.body = c->body;
        // A collider's own group wins; 0 means it has none and takes that of its body.
        info.group = c->group != 0 ? c->group : (c->body ? c->body->group : 0);
    } else if (o->getUserIndex() == kTagBody) {
        auto* b = static_cast<const BodyRec*>(o->getUserPointer());
        info.layers = b->layerBits;
        info.mover = true;
        info.dynamic = !b->kinematic;
        info.body = b;
        info.group = b->group;
    }
    return info;
}

bool PhysicsWorld::Impl::PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
    ObjectInfo a = Classify(o0), b = Classify(o1);
    // Two objects that both stand still cannot start touching.
    if (!a.mover && !b.mover)
        return false;
    // Without a dynamic side there is nothing to push, so such a pair only counts if a trigger is
    // involved.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic)
        return false;
    if (a.body && a.body == b.body)
        return false;
    // Group 0 means no group, so two ungrouped objects are not shut off from each other.
    if (a.group != 0 && a.group == b.group)
        return false;
    return LayersCollide(a.layers, b.layers);
}

// Drops the pairs without an exit event; a contact that goes on is reported as an enter next time.
// Erasing keeps the rest in order, as the searches need.
void PhysicsWorld::Impl::ForgetPairs(Id collider) {
    std::erase_if(pairs, [collider](const PairEntry& p) {
        return static_cast<Id>(p.key >> 32) == collider || static_cast<Id>(p.key & 0xFFFFFFFFu) == collider;
    });
}

btVector3 PhysicsWorld::Impl::PointVelocity(const btCollisionObject* o, const btVector3& p) {
    if (o->getUserIndex() == kTagBody) {
        auto* b = static_cast<const BodyRec*>(o->getUserPointer());
        // Velocity at a point is v + w x r, from the stored velocities rather than the body's
        // present ones. Spin (0, 0, 2) at r = (1, 0, 0) adds (0, 2, 0).
        return b->preLinear + b->preAngular.cross(p - b->rb->getCenterOfMassPosition());
    }
    return btVector3(0, 0, 0);
}

void PhysicsWorld::Impl::CollectContacts() {
    std::vector<PairEntry>& current = gathering;
    current.clear();
    int n = dispatcher.getNumManifolds();
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            // A body can hold many colliders; the contact's child index tells which one was hit.
            ColliderRec* c0 = Resolve(o0, pt.m_index0);
            ColliderRec* c1 = Resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->enabled || !c1->enabled)
                continue;
            // PairAllowed saw a body's layers merged into one mask, so the two colliders actually
            // touching are checked again.
            if (!LayersCollide(Layers::Bit(c0->layer), Layers::Bit(c1->layer)))
                continue;
            bool trigger = c0->trigger || c1->trigger;
            if (!trigger && !c0->IsDynamic() && !c1->IsDynamic())
                continue;
            PairEntry entry;
            entry.key = PairKey(c0->id, c1->id);
            // std::sort does not keep equal keys in order; this number does, so unique below keeps
            // the first contact found.
            entry.order = static_cast<std::uint32_t>(current.size());
            entry.info.trigger = trigger;
            ContactEvent& e = entry.info.event;
            btVector3 point = pt.getPositionWorldOnB();
            glm::vec3 normal = ToGlm(pt.m_normalWorldOnB); // from o1 toward o0
            glm::vec3 rel = ToGlm(PointVelocity(o1, point) - PointVelocity(o0, point));
            e.a = c0->id;
            e.b = c1->id;
            // The event's a is the lower id. Swapping flips normal and velocity as well, so the
            // normal points from b toward a, and the velocity is that of b minus that of a.
            if (c0->id > c1->id) {
                std::swap(e.a, e.b);
                normal = -normal;
                rel = -rel;
            }
            e.point = ToGlm(point);
            e.normal = normal;
            e.relativeVelocity = rel;
            current.push_back(entry);
        }
    }
    // One entry a pair, its first contact, in the order of the keys.
    std::sort(current.begin(), current.end(), [](const PairEntry& a, const PairEntry& b) {
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
    current.erase(std::unique(current.begin(), current.end(),
                              [](const PairEntry& a, const PairEntry& b) { return a.key == b.key; }),
                  current.end());
    const auto byKey = [](const PairEntry& a, const PairEntry& b) { return a.key < b.key; };
    const auto report = [this](const PairInfo& info, ContactEvent::Kind triggerKind,
                               ContactEvent::Kind collisionKind) {
        ContactEvent e = info.event;
        e.kind = info.trigger ? triggerKind : collisionKind;
        events.push_back(e);
    };
    // With A and B touching before and B and C now, C is reported as enter, A as exit, and B not
    // at all.
    for (const PairEntry& entry : current)
        if (!std::binary_search(pairs.begin(), pairs.end(), entry, byKey))
            report(entry.info, ContactEvent::Kind::TriggerEnter, ContactEvent::Kind::CollisionEnter);
    // An exit carries the point, normal and velocity of the last time the pair was found touching.
    for (const PairEntry& entry : pairs)
        if (!std::binary_search(current.begin(), current.end(), entry, byKey))
            report(entry.info, ContactEvent::Kind::TriggerExit, ContactEvent::Kind::CollisionExit);
    // current refers to gathering, so the swap stores the new pairs and keeps the old buffer's
    // memory for the next call.
    pairs.swap(current);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!Layers::IsValid(a) || !Layers::IsValid(b))
        return;
    auto& m = impl_->matrix;
    // Set in both directions to keep the matrix symmetric, because LayersCollide reads only the
    // rows of its first mask.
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
    // Objects without a broadphase handle have no pairs to clean. The stored contact pairs stay,
    // so those now forbidden still get their exit event.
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

} // namespace engine
