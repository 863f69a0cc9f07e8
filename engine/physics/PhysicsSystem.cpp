/*
 * Runs the fixed step of the physics world and links the world's ids to scene components.
 * Components enter themselves in two id tables, which hold handles rather than pointers, so an
 * entry whose component is gone is passed over. A step pushes transforms in, advances the world,
 * writes dynamic poses back and only then calls the scripts, which therefore see the finished
 * poses. Living systems form a stack whose top is the current one.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

namespace {

std::vector<PhysicsSystem*>& Stack() {
    static std::vector<PhysicsSystem*> stack;
    return stack;
}

// Counts from 1 and does not reuse a number when a system goes, so 0 is free to mean no system.
std::uint64_t NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

// Number of ancestors: 0 for a root, 2 for a grandchild.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.GetParent(); p; p = p->GetParent())
        ++d;
    return d;
}

// Accepts null, so the result of a failed id lookup can be passed in directly. An inactive object
// counts as not alive, even when nothing is destroying it.
bool Alive(const Component* c) {
    return c && !c->IsDestroying() && !c->GetGameObject().IsDestroying() &&
           c->GetGameObject().ActiveInHierarchy();
}

} // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine), serial_(NextSerial()) {
    // Pushed before the scene's objects reattach below, so Current() already returns this system
    // while they do.
    Stack().push_back(this);
    engine_.AddSubsystem(*this);
    // Objects that were already in the scene join this world: bodies first, so their colliders attach.
    for (Rigidbody* rb : FindObjectsOfType<Rigidbody>())
        if (rb->IsActiveAndEnabled())
            rb->Reattach();
    for (Collider* c : FindObjectsOfType<Collider>())
        if (c->IsActiveAndEnabled())
            c->Reattach();
}

PhysicsSystem::~PhysicsSystem() {
    engine_.RemoveSubsystem(*this);
    auto& stack = Stack();
    // Removes this system wherever it stands, so systems may be destroyed in any order; if it was
    // on top, Current() goes back to the one created before it.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    // world_ takes every object out of Bullet before Bullet goes away; the components' ids carry
    // this system's serial and are ignored from now on.
}

PhysicsSystem* PhysicsSystem::Current() {
    auto& stack = Stack();
    return stack.empty() ? nullptr : stack.back();
}

void PhysicsSystem::RegisterCollider(PhysicsWorld::Id id, Collider& collider) {
    colliders_[id] = collider.GetHandleAs<Collider>();
}

void PhysicsSystem::UnregisterCollider(PhysicsWorld::Id id) {
    colliders_.erase(id);
}

void PhysicsSystem::RegisterBody(PhysicsWorld::Id id, Rigidbody& body) {
    bodies_[id] = body.GetHandleAs<Rigidbody>();
}

void PhysicsSystem::UnregisterBody(PhysicsWorld::Id id) {
    bodies_.erase(id);
}

// Null for an id that was not registered or has been unregistered, and also when the component
// behind the handle is gone; callers must check.
Collider* PhysicsSystem::ColliderOf(PhysicsWorld::Id id) const {
    auto it = colliders_.find(id);
    return it == colliders_.end() ? nullptr : it->second.Get();
}

Rigidbody* PhysicsSystem::BodyOf(PhysicsWorld::Id id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second.Get();
}

void PhysicsSystem::OnFixedStep(float dt) {
    // Scripts and animation moved things: push their transforms into the world.
    std::vector<Rigidbody*>& bodies = stepBodies_;
    bodies.clear();
    for (auto& [id, h] : bodies_)
        if (Rigidbody* rb = h.Get()) {
            rb->SyncFromTransform(world_);
            bodies.push_back(rb);
        }
    for (auto& [id, h] : colliders_)
        if (Collider* c = h.Get())
            c->SyncFromTransform(world_);

    world_.Step(dt);

    // Parents first: writing a parent's pose moves its children, which are written after.
    ordered_.clear();
    // Kinematic bodies are left out: their transforms drive the world, not the other way round.
    for (Rigidbody* rb : bodies)
        if (!rb->IsKinematic())
            ordered_.push_back({Depth(rb->GetTransform()), static_cast<std::uint32_t>(ordered_.size()), rb});
    // std::sort may reorder equal elements, so the insertion number breaks ties. Entries (depth,
    // order) of (1,0), (0,1), (1,2) come out as (0,1), (1,0), (1,2).
    std::sort(ordered_.begin(), ordered_.end(), [](const Ordered& a, const Ordered& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    for (const Ordered& o : ordered_)
        o.body->WriteToTransform(world_);
    // Covers kinematic bodies too, and waits until all poses are written, because writing a parent
    // also moves the bodies below it.
    for (Rigidbody* rb : bodies)
        rb->RememberTransform();
    for (auto& [id, h] : colliders_)
        if (Collider* c = h.Get())
            c->SyncFromTransform(world_); // only notes the new stamps of colliders riding on bodies

    DeliverEvents();
}

void PhysicsSystem::DeliverEvents() {
    using Kind = PhysicsWorld::ContactEvent::Kind;
    // Callbacks may change the world: the events are delivered from a copy, kept from step to step
    // (a delivery from inside a callback makes its own).
    std::vector<PhysicsWorld::ContactEvent> nested;
    std::vector<PhysicsWorld::ContactEvent>& events = inDelivery_ ? nested : delivering_;
    events.assign(world_.Events().begin(), world_.Events().end());
    if (events.empty())
        return;
    // Only the outermost call clears the flag. If a nested one did, the next nested delivery would
    // refill delivering_ while the outer loop is still reading it.
    const bool outermost = !inDelivery_;
    inDelivery_ = true;
    for (const auto& e : events) {
        // Tells one side of the contact about the other. Ids are looked up anew on each call,
        // since an earlier callback may have removed either collider.
        auto send = [&](PhysicsWorld::Id selfId, PhysicsWorld::Id otherId, glm::vec3 normal, glm::vec3 rel) {
            Collider* self = ColliderOf(selfId);
            Collider* other = ColliderOf(otherId);
            if (!Alive(self) || !Alive(other))
                return;
            Contact contact;
            contact.other = other->GetGameObject().GetHandle();
            contact.otherCollider = other->GetHandle();
            contact.point = e.point;
            contact.normal = normal;
            contact.relativeVelocity = rel;
            // The collider's own object is told first, then the object of its rigidbody if that is
            // a different one. With both on the same object the second slot stays null and there
            // is a single call.
            std::array<GameObject*, 2> targets{&self->GetGameObject(), nullptr};
            if (Rigidbody* rb = self->AttachedRigidbody().Get())
                if (&rb->GetGameObject() != targets[0])
                    targets[1] = &rb->GetGameObject();
            for (GameObject* target : targets) {
                if (target == nullptr)
                    break;
                // Checked again before each target, because the callback on the first may have
                // destroyed or deactivated either side.
                if (!Alive(self) || !Alive(other) || target->IsDestroying())
                    return;
                switch (e.kind) {
                case Kind::TriggerEnter:
                    target->SendTriggerEnter(contact);
                    break;
                case Kind::TriggerExit:
                    target->SendTriggerExit(contact);
                    break;
                case Kind::CollisionEnter:
                    target->SendCollisionEnter(contact);
                    break;
                case Kind::CollisionExit:
                    target->SendCollisionExit(contact);
                    break;
                }
            }
        };
        send(e.a, e.b, e.normal, e.relativeVelocity);
        // The other side sees the contact mirrored. For a ball a falling at 5 onto a floor b, the
        // ball gets normal (0,1,0) and relative velocity (0,5,0); the floor gets (0,-1,0) and
        // (0,-5,0).
        send(e.b, e.a, -e.normal, -e.relativeVelocity);
    }
    if (outermost)
        inDelivery_ = false;
}

} // namespace engine
