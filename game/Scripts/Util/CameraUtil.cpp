/*
 * Limits a look angle after dropping whole turns; fmod keeps the sign, so -370 is clamped as -10,
 * not as 350.
 */
#include "game/Scripts/Util/CameraUtil.h"

#include <cmath>

namespace game {

float CameraUtil::ClampAngle(float angle, float min, float max) {
    float a = std::fmod(angle, 360.0f);
    if (a > max)
        a = max;
    if (a < min)
        a = min;
    return a;
}

} // namespace game
