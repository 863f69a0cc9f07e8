#pragma once
// What the event system tells a widget about one pointer (a finger, or the mouse while a button is
// held). Positions are window pixels, origin top-left, y down, as engine/input reports them; turn
// them into a widget's own space with RectTransform::ScreenPointToLocal.

#include "engine/core/Handle.h"
#include "engine/input/Pointer.h"

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
    PointerId pointerId = 0;
    glm::vec2 position{0.0f};      // now
    glm::vec2 delta{0.0f};         // since the pointer's previous event
    glm::vec2 pressPosition{0.0f}; // where it went down
    glm::vec2 scrollDelta{0.0f};   // wheel, for scroll events (y > 0: away from the player)
    Handle<GameObject> hovered;    // the object under the pointer now (the ray cast's hit)
    Handle<GameObject> pressed;    // the object that took the pointer-down, if any
    Handle<GameObject> dragged;    // the object receiving drag events, if any
    bool dragging = false;
    bool eligibleForClick = false; // a release now would be a click
    int clickCount = 0;            // clicks in a row on the same object (double-click = 2)
    bool used = false;             // a handler may mark the event as used
    bool IsMouse() const { return pointerId == kMousePointerId; }
};

} // namespace engine
