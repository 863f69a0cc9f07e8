#pragma once
// Look-angle arithmetic.

namespace game {

class CameraUtil {
public:
    // The remainder of angle / 360 (with angle's sign), clamped to [min, max] (min wins when
    // min > max).
    static float ClampAngle(float angle, float min, float max);
};

} // namespace game
