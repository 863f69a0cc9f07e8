#pragma once
// Sets a projectile off when its collider touches anything solid but its thrower's own hit zones,
// once. Trigger volumes (pick-ups, water, death zones) are flown through.

#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class DetonatorOnCollision : public engine::Component {
public:
    bool isBlowed = false;
    int32_t ownerId = -1; // OwnerID of the character that threw it

    // Raised once per flight, at the first contact that counts.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    // The contact with `other` (its object); sets the projectile off unless it is the thrower's.
    void Touch(engine::GameObject* other);

    std::string_view TypeName() const override { return "DetonatorOnCollision"; }

protected:
    void OnCollisionEnter(const engine::Contact& contact) override;
    void OnTriggerEnter(const engine::Contact& contact) override;

private:
    std::vector<std::function<void()>> listeners_;
};

} // namespace game
