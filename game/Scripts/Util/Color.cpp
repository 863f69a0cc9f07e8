#include "game/Scripts/Util/Color.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {
namespace {

unsigned Byte(float component) {
    // NaN compares false both ways and ends up as 0.
    const float clamped = component > 0.0f ? std::min(component, 1.0f) : 0.0f;
    return static_cast<unsigned>(clamped * 255.0f);
}

} // namespace

std::string Color::ToHex() const {
    return fmt::format("#{:02X}{:02X}{:02X}", Byte(r), Byte(g), Byte(b));
}

} // namespace game
