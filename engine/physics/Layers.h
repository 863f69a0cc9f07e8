#pragma once
// The 32 named scene layers. A layer is a number 0..31 on every scene object; a layer mask is a
// 32-bit set of layers (bit n = layer n) that queries and the collision matrix test against.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;
    static constexpr int kPlayer = 8;
    static constexpr int kBodyPart = 9;
    static constexpr int kProjectile = 10;

    static constexpr LayerMask kAll = 0xFFFFFFFFu;
    // What a query uses when it is given no mask: everything but "Ignore Raycast".
    static constexpr LayerMask kDefaultRaycast = kAll & ~(1u << kIgnoreRaycast);

    // -1 for an unknown or empty name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a free layer (8..31 that the engine does not name). Returns false for a built-in or
    // out-of-range layer, or an empty name.
    static bool SetLayerName(int layer, std::string_view name);

    // The mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    template <class... Names> static LayerMask GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }

    static constexpr LayerMask Bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
    static constexpr bool IsValid(int layer) { return layer >= 0 && layer < kCount; }
    static constexpr bool InMask(int layer, LayerMask mask) { return (Bit(layer) & mask) != 0; }
};

} // namespace engine
