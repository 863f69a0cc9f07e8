#pragma once
// A character's name plate: every frame it turns about the vertical axis to face the main camera
// (the camera's position with its height replaced by the plate's own), so whatever the plate
// carries reads level from wherever the camera is. The nick's label (engine::WorldLabel) keeps its
// own upright facing on top of that, which the renderer works out for the very camera drawing the
// frame (an arsenal or screenshot camera too). Without a main camera when it starts it stays as
// it is.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Camera;
}

namespace game {

class CharacterHUD : public engine::Component {
public:
    std::string_view TypeName() const override { return "CharacterHUD"; }

    // Turns the plate toward the camera now (also every frame, after the camera moved).
    void Face();
    bool HasCamera() const { return static_cast<bool>(_camera); }

protected:
    void Start() override;
    void LateUpdate() override { Face(); }

private:
    engine::Handle<engine::Camera> _camera;
};

} // namespace game
