#pragma once
// Makes its picture cover the parent's rectangle, keeping its aspect ratio: when created, and on
// SizeToParent(). (Fit to the height; fit to the width; if the first width was larger, fit to the
// height again.)

#include "engine/core/Component.h"

namespace game {

class ImageToParentSize : public engine::Component {
public:
    void SizeToParent();

protected:
    void Awake() override { SizeToParent(); }
};

} // namespace game
