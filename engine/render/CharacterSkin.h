#pragma once
// The look of a box-built character: colours by body region, or one texture over every part.

#include "engine/render/Texture.h"

#include <glm/vec4.hpp>
#include <memory>

namespace engine {

struct CharacterSkin {
    glm::vec4 skin{0.93f, 0.76f, 0.62f, 1.0f};    // head, forearms, hands
    glm::vec4 shirt{0.22f, 0.42f, 0.78f, 1.0f};   // torso, upper arms
    glm::vec4 trousers{0.25f, 0.26f, 0.3f, 1.0f}; // hips, legs
    glm::vec4 shoes{0.12f, 0.1f, 0.08f, 1.0f};
    // When set, every part samples it (the colours above still tint it).
    std::shared_ptr<Texture> texture;
};

} // namespace engine
