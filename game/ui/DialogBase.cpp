/*
 * Closes a dialog at most once and exposes its parts and button templates by name to the field
 * visitor.
 */
#include "game/ui/DialogBase.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

QUARRION_REGISTER_COMPONENT(DialogBase)

void DialogBase::Dismiss() {
    if (closing_)
        return;
    // Set before the destroy request, because the object lives on until the frame ends and a
    // second click must already see IsClosing.
    closing_ = true;
    engine::Destroy(GetGameObject());
}

void DialogBase::DeclareFields(engine::FieldVisitor& v) {
    v.Field("titleText", titleText);
    v.Field("descriptionText", descriptionText);
    v.Field("buttonsContainer", buttonsContainer);
    v.Field("panel", panel);
    v.Field("background", background);
    v.Field("closeButton", closeButton);
    v.Field("content", content);
    v.Field("positiveButtonPrefab", positiveButtonPrefab);
    v.Field("negativeButtonPrefab", negativeButtonPrefab);
    v.Field("neutralButtonPreab", neutralButtonPreab);
}

} // namespace game
