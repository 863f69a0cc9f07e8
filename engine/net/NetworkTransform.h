#pragma once
// Replicates its object's world position and rotation: the state authority hands its pose to the
// runner every frame (sent at 30 Hz while it changes, packed to centimetres and 16-bit angles as
// PackedPose describes); every other peer shows the pose smoothed between the ones received.

#include "engine/core/Component.h"

namespace engine::net {

class NetworkTransform : public engine::Component {
protected:
    void Update() override;
    void LateUpdate() override;
};

} // namespace engine::net
