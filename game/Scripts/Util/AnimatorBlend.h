#pragma once
// Varies idle animations: when enabled, sets the animator parameter "Blend" on its object to a
// random value between 0 and 1.

#include "engine/core/Component.h"

namespace game {

class AnimatorBlend : public engine::Component {
public:
    static constexpr const char* kParameter = "Blend";

protected:
    void OnEnable() override;
};

} // namespace game
