#pragma once
// A volume that kills the local player's own character when it falls in: a death by its own hand,
// which the match counts as a suicide. Other characters (copies, bots) are left to their own peers.

#include "engine/core/Component.h"

namespace game {

class DeathCollider : public engine::Component {
public:
    // What a collider entering the volume does.
    void Enter(engine::GameObject& entering);

    std::string_view TypeName() const override { return "DeathCollider"; }

protected:
    void OnTriggerEnter(const engine::Contact& contact) override;
};

} // namespace game
