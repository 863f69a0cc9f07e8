/*
 * Ties the area to one pointer id from press to lift, dropping calls that carry another id.
 */
#include "game/touch/TouchFieldBase.h"

#include <cmath>

namespace game::MobileTouch {

void TouchFieldBase::Press(engine::PointerId pointer) {
    if (_isTouch || !IsActiveAndEnabled())
        return;
    _isTouch = true;
    _touchId = pointer;
    _delta = glm::vec2(0.0f);
}

void TouchFieldBase::Move(engine::PointerId pointer, glm::vec2 movement) {
    if (!_isTouch || pointer != _touchId || !IsActiveAndEnabled())
        return;
    // A NaN or infinite movement is dropped before it can reach _delta or a rotation.
    if (!std::isfinite(movement.x) || !std::isfinite(movement.y))
        return;
    // Stored before the call because an override may read _delta instead of the argument. A
    // movement of (5, -2) is kept as (-5, 2).
    _delta = -movement;
    OnTrackedMove(movement);
}

void TouchFieldBase::Release(engine::PointerId pointer) {
    if (!_isTouch || pointer != _touchId)
        return;
    _isTouch = false;
    _delta = glm::vec2(0.0f);
}

void TouchFieldBase::OnDisable() {
    _isTouch = false;
    _delta = glm::vec2(0.0f);
}

} // namespace game::MobileTouch
