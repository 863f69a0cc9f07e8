#pragma once
// The random numbers of a room on this peer: spawn points, team choices for newcomers. Tests seed it.

#include <random>

namespace game {

class RoomRandom {
public:
    static std::mt19937& Engine();
    static void Seed(std::uint32_t seed) { Engine().seed(seed); }
    // Uniform in [low, high].
    static float Range(float low, float high);
};

} // namespace game
