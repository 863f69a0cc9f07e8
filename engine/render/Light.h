#pragma once
// A directional light on a scene object: it shines along its transform's forward.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace engine {

class Light : public Component {
public:
    Light();
    ~Light() override;

    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;

    glm::vec3 Direction() const; // the way the light travels
    // The first enabled light on an active object; null when none.
    static Light* Main();

    void DeclareFields(FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "Light"; }
};

} // namespace engine
