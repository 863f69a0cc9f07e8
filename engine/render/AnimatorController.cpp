/*
 * Looks up parameters, states and layers by name, taking the first match, and tells from a state's
 * clips whether it moves and loops. Returned pointers lead into the controller's own lists, so
 * changing those lists can invalidate them.
 */
#include "engine/render/AnimatorController.h"

#include <algorithm>

namespace engine {

bool AnimatorState::HasMotion() const {
    if (!blendParameter.empty())
        return std::any_of(motions.begin(), motions.end(), [](const auto& m) { return m.clip != nullptr; });
    return clip != nullptr;
}

bool AnimatorState::Loops() const {
    // HasMotion is needed because all_of is true for an empty list. One clip that does not loop
    // keeps the whole blend from looping.
    if (!blendParameter.empty())
        return HasMotion() && std::all_of(motions.begin(), motions.end(),
                                          [](const auto& m) { return m.clip == nullptr || m.clip->loop; });
    return clip != nullptr && clip->loop;
}

bool AnimatorLayer::Masks(std::string_view path) const {
    if (mask.empty())
        return false;
    // An entry admits its own path and those below it: Hips/Spine admits Hips/Spine/Neck but not
    // Hips/Spine2. An empty entry admits all paths.
    for (const std::string& m : mask)
        if (path.starts_with(m) && (path.size() == m.size() || m.empty() || path[m.size()] == '/'))
            return false;
    return true;
}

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
