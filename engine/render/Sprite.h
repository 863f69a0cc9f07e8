#pragma once
// A picture: a pixel rectangle inside a named texture.

#include <string>

namespace engine {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Sprite {
    std::string texture;  // resource name of the texture
    int textureWidth = 0; // size of the whole texture in pixels
    int textureHeight = 0;
    PixelRect rect; // the picture's area, y measured from the texture's bottom edge
};

} // namespace engine
