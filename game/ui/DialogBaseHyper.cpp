/*
 * Declares the base dialog's parts first, then the two line templates that DialogBuilderHyper
 * copies into the dialog's content.
 */
#include "game/ui/DialogBaseHyper.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

QUARRION_REGISTER_COMPONENT(DialogBaseHyper)

void DialogBaseHyper::DeclareFields(engine::FieldVisitor& v) {
    DialogBase::DeclareFields(v);
    v.Field("simpleTextPrefab", simpleTextPrefab);
    v.Field("hyperlinkTextPrefab", hyperlinkTextPrefab);
}

} // namespace game
