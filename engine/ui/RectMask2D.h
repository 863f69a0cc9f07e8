#pragma once
// Clips its object and everything below to its rectangle, when drawn (a scissor) and when hit by
// pointers. A ScrollRect's viewport gets one by itself.

#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
public:
    std::string_view TypeName() const override { return "RectMask2D"; }
};

} // namespace engine
