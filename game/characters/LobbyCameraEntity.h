#pragma once
// The lobby's two views: the main camera over the lobby, and the arsenal's own camera that the
// arsenal screen switches on to show the equipment up close. The arsenal camera is off when the
// lobby starts.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

class LobbyCameraEntity : public engine::Component {
public:
    // The lobby's interface canvas (kept for the scene; screen-space canvases need no camera).
    engine::Handle<engine::GameObject> canvas;
    // The arsenal's camera object.
    engine::Handle<engine::GameObject> arsenalCamera;

    void EnableMainCamera();
    void EnableArsenalCamera();
    bool IsArsenalCameraOn() const;

    std::string_view TypeName() const override { return "LobbyCameraEntity"; }
    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override { EnableMainCamera(); }
};

} // namespace game
