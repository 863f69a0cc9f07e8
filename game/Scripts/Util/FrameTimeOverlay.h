#pragma once
// The frame-time label of FrameManager: white text in the upper-left corner of the screen, as wide
// as the screen and screen height * 2 / 100 pixels high (integer division), with that height as
// its font size, showing "16.7 ms (60 fps)". It sits on its own canvas above every other one, in
// screen pixels, and lets pointers through. Shown while the manager's showFPS is on.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>

namespace game {

class FrameManager;

class FrameTimeOverlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 32000;

    // Makes the overlay under the manager's object.
    static FrameTimeOverlay& Create(FrameManager& manager);

    // The label's size in pixels for a screen: (width, height * 2 / 100).
    static glm::ivec2 LabelSize(glm::ivec2 screen);

    engine::Text* Label() const { return label_.Get(); }

protected:
    void LateUpdate() override;

private:
    engine::Handle<FrameManager> manager_;
    engine::Handle<engine::Text> label_;
};

} // namespace game
