/*
 * Lets code without a scene reference reach the current arena; the returned pointer is borrowed
 * from the holder's shared ownership.
 */
#include "game/session/ArenaHolder.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

QUARRION_REGISTER_COMPONENT(ArenaHolder)

const LoadedArena* ArenaHolder::Current() {
    const ArenaHolder* holder = engine::FindFirstObjectOfType<ArenaHolder>(true);
    return holder != nullptr ? holder->arena.get() : nullptr;
}

} // namespace game
