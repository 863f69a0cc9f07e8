#pragma once
// Puts an arena's placed objects that act by contact into the scene being built: the pick-ups
// (with their registry), the death zones and the water zones, under one root "Hazards".

#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

class BlockArena;

class ArenaHazards {
public:
    static engine::Handle<engine::GameObject> Place(const BlockArena& arena);
};

} // namespace game
