/*
 * Tries both fits on the object's UiImage and keeps the wider one; an object without a UiImage is
 * left alone.
 */
#include "game/Scripts/Util/ImageToParentSize.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Util/CanvasExtension.h"

namespace game {

QUARRION_REGISTER_COMPONENT(ImageToParentSize)

void ImageToParentSize::SizeToParent() {
    engine::UiImage* image = GetGameObject().GetComponent<engine::UiImage>();
    if (image == nullptr)
        return;
    const float heightFitWidth = CanvasExtension::SizeToParentHeight(*image).x;
    const float widthFitWidth = CanvasExtension::SizeToParentWidth(*image).x;
    // The width fit ran last and is in force here. A 2:1 picture in a 100 x 100 parent gives
    // widths 200 and 100, so the height fit is applied again.
    if (heightFitWidth > widthFitWidth)
        CanvasExtension::SizeToParentHeight(*image);
}

} // namespace game
