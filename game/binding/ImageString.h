#pragma once
// A named reference to an interface picture, with its fill amount (progress bars, timers).

#include "engine/ui/UiImage.h"
#include "game/binding/NamedComponentReference.h"

namespace game {

class ImageString : public NamedComponentReference<engine::UiImage> {
public:
    using NamedComponentReference::NamedComponentReference;

    // 0 while the reference is unset; setting an unset reference does nothing.
    float fillAmount() const;
    void setFillAmount(float value) const;
};

} // namespace game
