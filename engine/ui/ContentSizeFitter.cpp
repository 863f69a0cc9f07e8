/*
 * Declares the two per-axis fit modes as named fields and registers the component.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void ContentSizeFitter::DeclareFields(FieldVisitor& v) {
    v.Field("horizontalFit", horizontalFit);
    v.Field("verticalFit", verticalFit);
}

QUARRION_REGISTER_COMPONENT(ContentSizeFitter)

} // namespace engine
