// PhysicsWorld: colliders, as collision objects of their own or as children of a body's compound.
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

// Gives each collider one of two forms: a child shape inside its body's compound, or a collision
// object of its own. Setters change the ColliderRec first, then call RebuildBody if the body is
// affected, and RefreshObject to bring the collider's own object in line. RefreshObject can be
// repeated at will, as it leaves the world before it re-enters. ForgetPairs goes with changes
// after which old contacts no longer count.
void PhysicsWorld::Impl::RefreshObject(ColliderRec& c) {
    if (c.inWorld && c.object) {
        world.removeCollisionObject(c.object.get());
        c.inWorld = false;
    }
    // The compound carries the shape now; an object of its own would collide a second time.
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
    // Characters and attached colliders are moved by code, not by the solver, hence kinematic; the
    // others stand still.
    if (c.character || c.body)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Moving ones stay awake; static ones sleep, as Bullet's static bodies do, so that bodies
    // asleep on them cost nothing.
    o.setActivationState(c.character || c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o.setWorldTransform(WorldTransformOf(c));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    // A disabled collider keeps an up-to-date object outside the world, so enabling it only needs
    // another refresh.
    if (c.enabled) {
        world.addCollisionObject(&o, CollisionGroup(c.layer), -1);
        c.inWorld = true;
    }
}

// Applied from right to left: shape offset, then collider pose, then body. Without rotation,
// offset 1, pose 2 and body 10 along x give 13.
btTransform PhysicsWorld::Impl::WorldTransformOf(const ColliderRec& c) const {
    if (c.body)
        return c.body->rb->getWorldTransform() * c.pose * c.offset;
    return c.pose * c.offset;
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
    // Everything that can refuse the collider comes before the id is taken and the record stored,
    // so a failure leaves nothing behind.
    if (!w.BuildShape(*rec, desc.shape))
        return kNone;
    rec->id = w.nextId++;
    rec->layer = Layers::IsValid(desc.layer) ? desc.layer : Layers::kDefault;
    rec->trigger = desc.isTrigger;
    // A collider on a body cannot be a character; the flag is dropped without a warning.
    rec->character = desc.character && !body;
    rec->body = body;
    rec->pose = MakeTransform(desc.position, desc.rotation);
    rec->user = desc.user;
    ColliderRec& c = *rec;
    w.colliders.emplace(c.id, std::move(rec));
    if (body) {
        body->attached.push_back(&c);
        // Only a compound child alters the body's shape and inertia, so the others spare the
        // rebuild.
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
        // Read while the body link still stands. The rebuild follows once the collider has left
        // attached, so the compound has let go of the shape before erase frees it.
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

// The pose is relative to the body if there is one, otherwise to the world. For a compound child
// the whole body is rebuilt, since its inertia changes with the child's place.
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
    // Needed even for a collider with its own object, because the body's layerBits count enabled
    // colliders only.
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
    // The broadphase group is fixed when an object is added, so both the body and the collider's
    // own object have to be added again.
    if (c->body)
        w.RebuildBody(*c->body);
    w.RefreshObject(*c);
}

void PhysicsWorld::SetColliderTrigger(Id id, bool isTrigger) {
    Impl& w = *impl_;
    ColliderRec* c = w.FindCollider(id);
    if (!c || c->trigger == isTrigger)
        return;
    // Stored pairs remember whether they were trigger pairs. Dropping them lets a lasting contact
    // enter again as its new kind.
    w.ForgetPairs(id);
    c->trigger = isTrigger;
    if (c->body)
        w.RebuildBody(*c->body);
    w.RefreshObject(*c);
}

// Returns false for an unknown id or a shape that cannot be built; in the second case the old
// shape goes back into use.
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
        // Leaving attached and rebuilding makes the compound drop the old shape before it is
        // replaced below.
        b->attached.erase(std::remove(b->attached.begin(), b->attached.end(), c), b->attached.end());
        w.RebuildBody(*b);
    }
    // Built into a temporary record, so a failed build leaves the collider's shape untouched.
    ColliderRec fresh;
    bool ok = w.BuildShape(fresh, shape);
    if (ok) {
        c->desc = fresh.desc;
        c->offset = fresh.offset;
        c->shape = std::move(fresh.shape);
        // The mesh data has to move along with the shape: a Bullet mesh shape reads its triangles
        // through the interface and holds no copy.
        c->meshVertices = std::move(fresh.meshVertices);
        c->meshIndices = std::move(fresh.meshIndices);
        c->meshInterface = std::move(fresh.meshInterface);
    }
    // Runs after a failed build too, or the collider would stay off its body. It rejoins at the
    // end of attached, so child indices may change.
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

// Layer 0 is a real layer, so an unknown id gives -1.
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

void PhysicsWorld::SetColliderGroup(Id id, std::uint32_t group) {
    Impl& w = *impl_;
    ColliderRec* c = w.FindCollider(id);
    if (!c || c->group == group)
        return;
    c->group = group;
    w.ForgetPairs(id);
    w.RefreshObject(*c); // back into the broadphase: its pairs are filtered again
}

// Computed from shape and current pose rather than the broadphase, so it also works for compound
// children. On false, min and max are left as they were.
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

} // namespace engine
