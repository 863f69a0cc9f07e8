#pragma once
// Replicates its object's world position and rotation: the state authority hands its pose to the
// runner every frame (sent at 30 Hz while it changes); every other peer shows the interpolated pose.

#include "engine/core/Component.h"

namespace engine::net {

class NetworkTransform : public engine::Component {
protected:
    void Update() override;
    void LateUpdate() override;
};

} // namespace engine::net
