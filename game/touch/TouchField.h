#pragma once
// The match's look area (over the right part of the screen, under the buttons there): the
// tracked finger turns the local character's view, by the sensitivity setting and never
// inverted (LookInput::FromTouch). A second finger on it while one is tracked does nothing.
//
//   MobileTouch::TouchField::Build(touchControls);   // before the buttons laid over it

#include "game/touch/TouchFieldBase.h"

namespace engine {
class Transform;
}

namespace game::MobileTouch {

class TouchField : public TouchFieldBase {
public:
    // The right 55 % of the parent, full height: object "TouchField".
    static TouchField& Build(engine::Transform& parent);

    std::string_view TypeName() const override { return "TouchField"; }

protected:
    void OnTrackedMove(glm::vec2 movement) override;
};

} // namespace game::MobileTouch
