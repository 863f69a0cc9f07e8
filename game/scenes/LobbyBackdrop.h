#pragma once
// The lobby's view behind its menus: the camera circles slowly above an arena, looking at its
// middle.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace game {

class LobbyBackdrop : public engine::Component {
public:
    glm::vec3 centre{0.0f};
    float radius = 30.0f;
    float height = 18.0f;
    float degreesPerSecond = 3.0f;
    float angle = 30.0f;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "LobbyBackdrop"; }

protected:
    void Start() override { Place(); }
    void LateUpdate() override;

private:
    void Place();
};

} // namespace game
