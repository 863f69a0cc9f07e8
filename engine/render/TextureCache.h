#pragma once
// Textures loaded by resource name ("Skins/Soldier" finds Skins/Soldier.png under the resource
// roots), each read once and shared.

#include "engine/render/Texture.h"

#include <memory>
#include <string_view>

namespace engine {

class TextureCache {
public:
    // None (and a warning) when the name is refused, missing or not a picture. Without a current
    // Engine the default resource roots are searched.
    static std::shared_ptr<Texture> Load(std::string_view name, TextureOptions options = {});
    static void Clear();
};

} // namespace engine
