#pragma once
// What the touch controls act on: the local player's character, as the match's interface knows
// it, and the room's idle clock; and the one way they make their objects.

#include "engine/ui/UiPlacement.h"

#include <string>
#include <string_view>

namespace engine {
class RectTransform;
class Transform;
class UiImage;
} // namespace engine

namespace game {
class PlayerCharacterEntity;
}

namespace game::MobileTouch {

class TouchTarget {
public:
    // The HUD's character, or null (no HUD, no character yet).
    static PlayerCharacterEntity* Character();
    // The player did something: the room's idle (away) clock starts again.
    static void ResetIdleTimer();
    // A touch control's object under `parent`: a rectangle with a picture that takes the pointers
    // (clear when `sprite` is empty).
    static engine::UiImage& MakeArea(engine::Transform& parent, std::string name,
                                     const engine::UiPlacement& place, std::string_view sprite = {});
};

} // namespace game::MobileTouch
