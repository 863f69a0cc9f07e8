/*
 * Registers a marker component that adds no fields of its own.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

QUARRION_REGISTER_COMPONENT(GraphicRaycaster)

} // namespace engine
