#pragma once
// One generated picture: its resource name (the path below Resources without ".png"), its pixels and,
// for pictures meant to be 9-sliced, the widths of the borders that must not stretch.

#include "Canvas.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace uiart {

struct Picture {
    std::string name;
    Canvas canvas;
    std::optional<std::array<int, 4>> border; // left, top, right, bottom in pixels
};

inline Picture Sliced(std::string name, Canvas canvas, int left, int top, int right, int bottom) {
    return {std::move(name), std::move(canvas), std::array<int, 4>{left, top, right, bottom}};
}

inline Picture Fixed(std::string name, Canvas canvas) {
    return {std::move(name), std::move(canvas), std::nullopt};
}

} // namespace uiart
