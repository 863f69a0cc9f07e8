#pragma once
// The sky and the air of a scene, on any scene object: a gradient from `horizonColor` to
// `zenithColor` behind everything, and linear distance fog in the horizon's colour between
// `fogStart` and `fogEnd` metres from the camera, so far geometry fades into the sky. The first
// enabled one on an active object is used by every camera that clears to its sky (SolidColor); the
// camera's `backgroundColor` then does not show. Without one, cameras clear to their background
// colour and fog follows RenderSettings.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace engine {

class Atmosphere : public Component {
public:
    Atmosphere();
    ~Atmosphere() override;

    glm::vec3 horizonColor{0.68f, 0.8f, 0.93f};
    glm::vec3 zenithColor{0.29f, 0.49f, 0.84f};
    bool fog = true;
    float fogStart = 30.0f;
    float fogEnd = 180.0f;

    // The first enabled one on an active object; null when none.
    static Atmosphere* Main();

    void DeclareFields(FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "Atmosphere"; }
};

} // namespace engine
