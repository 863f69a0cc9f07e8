/*
 * One generator, seeded from the random device on first use, serves both Range and direct callers
 * of Engine.
 */
#include "game/session/RoomRandom.h"

namespace game {

std::mt19937& RoomRandom::Engine() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

float RoomRandom::Range(float low, float high) {
    // An empty or reversed range yields low, since the distribution requires ordered bounds.
    if (!(high > low))
        return low;
    return std::uniform_real_distribution<float>(low, high)(Engine());
}

} // namespace game
