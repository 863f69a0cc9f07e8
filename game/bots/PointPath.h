#pragma once
// The key of the next-hop table: a start waypoint's scene object and a destination waypoint's.
// Two keys are equal when both name the same objects.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <cstddef>
#include <functional>

namespace game {

struct PointPath {
    engine::Handle<engine::GameObject> m_from;
    engine::Handle<engine::GameObject> m_to;

    bool operator==(const PointPath& other) const = default;
};

} // namespace game

template <> struct std::hash<game::PointPath> {
    std::size_t operator()(const game::PointPath& path) const noexcept {
        const std::hash<engine::Handle<engine::GameObject>> handleHash;
        return handleHash(path.m_from) * 31u ^ handleHash(path.m_to);
    }
};
