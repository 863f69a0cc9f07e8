#include "engine/render/AnimatorController.h"

namespace engine {

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(std::size_t layer, std::string_view name) const {
    if (layer >= layers.size())
        return nullptr;
    for (const auto& s : layers[layer].states)
        if (s.name == name)
            return &s;
    return nullptr;
}

int AnimatorController::LayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace engine
