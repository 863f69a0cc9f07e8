#pragma once
// The game's sound effects, each under the resource name the game and the catalogue use: interface
// buttons and the hit marker, every weapon family's attacks, magazine and handling sounds, impacts,
// pick-ups, the water splash and the character's own sounds (hit, footstep, jump, death, swimming).

#include "tools/sound-synth/Synth.h"

#include <string>
#include <vector>

namespace soundsynth {

struct Effect {
    std::string name; // "Sounds/Weapons/RifleAttack1"
    Samples samples;  // mono
};

std::vector<Effect> MakeEffects();

// A sound for a name with no recipe of its own, chosen by what the name says it is ("...Attack2",
// "...ClipIn", "...ClipOut", "...Explosion...", "...Hit...", "...Pickups/..."); a click otherwise.
// The same name always gives the same sound.
Samples MakeGenericEffect(const std::string& name);

} // namespace soundsynth
