#pragma once
// Keeps a map scene's arena data (its blocks, spawn areas, pick-ups, waypoints, zones) alive with
// the scene, on the scene's "Arena" object.

#include "engine/core/Component.h"
#include "game/session/ArenaSceneBuilder.h"

#include <memory>

namespace game {

class ArenaHolder : public engine::Component {
public:
    std::shared_ptr<const LoadedArena> arena;

    // The arena of the loaded map scene, or null.
    static const LoadedArena* Current();

    std::string_view TypeName() const override { return "ArenaHolder"; }
};

} // namespace game
