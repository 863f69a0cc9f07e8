#pragma once
// The lobby's touch area over the character preview: dragging the tracked finger sideways turns
// the preview about the vertical axis, one degree a pixel (the reversed horizontal movement, so
// the model follows the finger like a turntable).

#include "engine/core/Handle.h"
#include "game/touch/TouchFieldBase.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game::MobileTouch {

class TouchFieldInLobby : public TouchFieldBase {
public:
    // The preview's object, turned about its vertical axis (empty: nothing turns).
    engine::Handle<engine::GameObject> character;

    // The middle of the parent, where the preview stands: object "TouchFieldInLobby".
    static TouchFieldInLobby& Build(engine::Transform& parent);

    std::string_view TypeName() const override { return "TouchFieldInLobby"; }
    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void OnTrackedMove(glm::vec2 movement) override;
};

} // namespace game::MobileTouch
