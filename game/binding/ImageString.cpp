/*
 * Passes the fill amount straight to and from the picture, without clamping or caching it.
 */
#include "game/binding/ImageString.h"

namespace game {

float ImageString::fillAmount() const {
    engine::UiImage* image = Get();
    return image != nullptr ? image->fillAmount : 0.0f;
}

void ImageString::setFillAmount(float value) const {
    if (engine::UiImage* image = Get())
        image->fillAmount = value;
}

} // namespace game
