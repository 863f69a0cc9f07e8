#pragma once
// Fits its raw picture to the parent's height (aspect kept): when created, and on
// SizeToParentHeight() after the picture changed.

#include "engine/core/Component.h"

namespace game {

class RawImageToParentSize : public engine::Component {
public:
    void SizeToParentHeight();

protected:
    void Awake() override { SizeToParentHeight(); }
};

} // namespace game
