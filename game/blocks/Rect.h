#pragma once
// A rectangle (x, y, width, height) in texture units: [0, 1] across the whole texture, y from the
// texture's bottom edge.

namespace game {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const Rect&) const = default;
};

} // namespace game
