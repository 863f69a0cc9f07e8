/*
 * Keeps the layer names in one process-wide table, filled with the built-in names on first use.
 * Lookups scan it in layer order, and a rename changes what later lookups and masks see.
 */
#include "engine/physics/Layers.h"

namespace engine {

namespace {

struct LayerNames {
    std::array<std::string, Layers::kCount> names;
    LayerNames() {
        names[Layers::kDefault] = "Default";
        names[Layers::kTransparentFX] = "TransparentFX";
        names[Layers::kIgnoreRaycast] = "Ignore Raycast";
        names[Layers::kWater] = "Water";
        names[Layers::kUI] = "UI";
        names[Layers::kPlayer] = "Player";
        names[Layers::kBodyPart] = "BodyPart";
        names[Layers::kProjectile] = "Projectile";
    }
};

LayerNames& Table() {
    static LayerNames table;
    return table;
}

// Layers 0 to 7 are all reserved, including 3, 6 and 7, which have no name; so 11 to 31 are the
// ones SetLayerName accepts.
bool IsBuiltIn(int layer) {
    return layer < 8 || layer == Layers::kPlayer || layer == Layers::kBodyPart ||
           layer == Layers::kProjectile;
}

} // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name.empty())
        return -1;
    const auto& names = Table().names;
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (!IsValid(layer))
        return {};
    return Table().names[static_cast<std::size_t>(layer)];
}

bool Layers::SetLayerName(int layer, std::string_view name) {
    if (!IsValid(layer) || IsBuiltIn(layer) || name.empty())
        return false;
    Table().names[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // An unknown name gives -1, which Bit turns into 0; "Water" and "Player" give 16 | 256 = 272.
    for (auto name : names)
        mask |= Bit(NameToLayer(name));
    return mask;
}

} // namespace engine
