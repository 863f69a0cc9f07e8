#pragma once
// Fits a picture into its parent's rectangle keeping the picture's aspect ratio, leaving `padding`
// (a fraction of the parent) free: fit to both sides, to the height only (width unlimited) or to
// the width only (height unlimited). A picture turned by 90 degrees fits with the parent's sides
// swapped. Without a parent rectangle or a loaded picture the size stays as it is. Each returns
// the image's size afterwards.
//
//   CanvasExtension::SizeToParent(icon, 0.1f);   // a 200 x 100 icon in a 100 x 100 slot: 90 x 45

#include <glm/vec2.hpp>

namespace engine {
class UiImage;
class RawImage;
class Graphic;
} // namespace engine

namespace game {

class CanvasExtension {
public:
    static glm::vec2 SizeToParent(engine::UiImage& image, float padding = 0.0f);
    static glm::vec2 SizeToParentHeight(engine::UiImage& image, float padding = 0.0f);
    static glm::vec2 SizeToParentWidth(engine::UiImage& image, float padding = 0.0f);
    static glm::vec2 SizeToParent(engine::RawImage& image, float padding = 0.0f);
    static glm::vec2 SizeToParentHeight(engine::RawImage& image, float padding = 0.0f);

    // The fitted size of a picture of aspect ratio (width / height) in an area, as above; an
    // infinite side is unlimited.
    static glm::vec2 Fit(float aspect, glm::vec2 area, float padding, bool rotated);

private:
    static glm::vec2 Apply(engine::Graphic& image, glm::vec2 pictureSize, bool fitWidth, bool fitHeight,
                           float padding);
};

} // namespace game
