#pragma once
// Pictures for the interface by resource name, with the 9-slice borders of their JSON sidecar
// ({"border": [left, top, right, bottom]} in "Name.json" next to "Name.png"). Textures are shared
// through TextureCache; a sidecar that is malformed or out of range is logged and ignored.

#include "engine/render/Texture.h"

#include <glm/vec4.hpp>
#include <memory>
#include <string_view>

namespace engine {

struct UiSprite {
    std::shared_ptr<Texture> texture; // null when the picture could not be loaded
    glm::vec4 border{0.0f};           // left, top, right, bottom, in pixels
};

class UiSpriteLoader {
public:
    static UiSprite Load(std::string_view name);
};

} // namespace engine
