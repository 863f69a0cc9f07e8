/*
 * Copies a placement's anchors, pivot, position and size onto a RectTransform, replacing the
 * values it held.
 */
#include "engine/ui/UiPlacement.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void UiPlacement::ApplyTo(RectTransform& rect) const {
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

} // namespace engine
