#pragma once
// The physics of the running engine: owns a PhysicsWorld, steps it at every fixed step and ties its
// colliders and bodies to the collider and rigidbody components of the scene.
//
// One fixed step: transforms moved by scripts or animation are pushed into the world (static
// colliders follow, kinematic bodies are driven, dynamic bodies are teleported); the world steps;
// dynamic bodies write their pose back to their transforms (parents before children); then the
// trigger and collision enter/exit calls go to the objects on both sides. A side that has been
// destroyed (or is being destroyed) gets no call, and a destroyed collider ends its contacts
// without exit calls.
//
// Create one after the Engine (it registers itself as a subsystem) and destroy it before: it takes
// every body out of the Bullet world before the world goes away.

#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class Collider;
class Rigidbody;

class PhysicsSystem : public Subsystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The most recently created system still alive, or null.
    static PhysicsSystem* Current();

    PhysicsWorld& World() { return world_; }
    const PhysicsWorld& World() const { return world_; }
    // Tells systems apart: an id a component got from an older system means nothing here.
    std::uint64_t Serial() const { return serial_; }

    void OnFixedStep(float dt) override;

    // Bookkeeping of the components (called by them).
    void RegisterCollider(PhysicsWorld::Id id, Collider& collider);
    void UnregisterCollider(PhysicsWorld::Id id);
    void RegisterBody(PhysicsWorld::Id id, Rigidbody& body);
    void UnregisterBody(PhysicsWorld::Id id);
    Collider* ColliderOf(PhysicsWorld::Id id) const;
    Rigidbody* BodyOf(PhysicsWorld::Id id) const;

private:
    void DeliverEvents();

    Engine& engine_;
    PhysicsWorld world_;
    std::uint64_t serial_;
    std::unordered_map<PhysicsWorld::Id, Handle<Collider>> colliders_;
    std::unordered_map<PhysicsWorld::Id, Handle<Rigidbody>> bodies_;
    // A step's working lists, kept from step to step so that a steady step allocates nothing.
    struct Ordered {
        int depth;
        std::uint32_t order; // its place among the bodies: equal depths keep it
        Rigidbody* body;
    };
    std::vector<Rigidbody*> stepBodies_;
    std::vector<Ordered> ordered_;
    std::vector<PhysicsWorld::ContactEvent> delivering_;
    bool inDelivery_ = false;
};

} // namespace engine
