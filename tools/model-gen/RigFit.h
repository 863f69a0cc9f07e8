#pragma once
// The body boxes of the character rig, measured from a built CharacterRig: each part's own box in
// the part's space (about its joint), without the shoe the lower legs also carry. Armour is fitted
// around these boxes.

#include "engine/render/Bounds.h"
#include "engine/render/CharacterRig.h"

#include <array>

namespace modelgen {

class RigFit {
public:
    // Builds a rig (in the current engine's scene, or a scratch engine when there is none), reads
    // its boxes and removes it again.
    static RigFit Measure();

    // Invalid for the hands, which have no body.
    const engine::Bounds& Body(engine::CharacterRig::Part part) const;
    // The shoe of a lower leg; invalid for the other parts.
    const engine::Bounds& Shoe(engine::CharacterRig::Part part) const;

private:
    std::array<engine::Bounds, engine::CharacterRig::kPartCount> m_bodies{};
    std::array<engine::Bounds, engine::CharacterRig::kPartCount> m_shoes{};
};

} // namespace modelgen
