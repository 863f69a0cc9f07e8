/*
 * Hands the object's RawImage to CanvasExtension for the height fit, does nothing without one, and
 * makes no check against the parent's width.
 */
#include "game/Scripts/Util/RawImageToParentSize.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"
#include "game/Scripts/Util/CanvasExtension.h"

namespace game {

QUARRION_REGISTER_COMPONENT(RawImageToParentSize)

void RawImageToParentSize::SizeToParentHeight() {
    if (engine::RawImage* image = GetGameObject().GetComponent<engine::RawImage>())
        CanvasExtension::SizeToParentHeight(*image);
}

} // namespace game
