#pragma once
// Which colliders a physics query sees.

#include "engine/physics/Layers.h"

#include <cstdint>
#include <functional>

namespace engine {

// Whether queries see trigger colliders. UseGlobal follows Physics::QueriesHitTriggers() in the
// scene-level queries; the world itself treats it as Ignore.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct QueryFilter {
    // A collider is seen iff its own layer is in the mask.
    LayerMask mask = Layers::kDefaultRaycast;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
    // Colliders (world ids) for which this answers true are not seen.
    std::function<bool(std::uint32_t collider)> skip;
};

} // namespace engine
