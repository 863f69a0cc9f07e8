/*
 * Registers the component and declares its layout overrides by name; each size is separate, so one
 * can be set while the others keep their negative default.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void LayoutElement::DeclareFields(FieldVisitor& v) {
    v.Field("ignoreLayout", ignoreLayout);
    v.Field("minWidth", minWidth);
    v.Field("minHeight", minHeight);
    v.Field("preferredWidth", preferredWidth);
    v.Field("preferredHeight", preferredHeight);
    v.Field("flexibleWidth", flexibleWidth);
    v.Field("flexibleHeight", flexibleHeight);
}

QUARRION_REGISTER_COMPONENT(LayoutElement)

} // namespace engine
