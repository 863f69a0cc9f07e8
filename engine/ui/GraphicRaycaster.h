#pragma once
// Marks a canvas as one pointers are cast against. Canvases take pointers without it too; the
// component exists so documents can name it, and disabling it makes its canvas let pointers
// through (as Canvas::receivesPointers = false does).

#include "engine/core/Component.h"

namespace engine {

class GraphicRaycaster : public Component {
public:
    std::string_view TypeName() const override { return "GraphicRaycaster"; }
};

} // namespace engine
