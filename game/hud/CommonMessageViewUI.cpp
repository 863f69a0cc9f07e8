/*
 * Adds an optional redirect to the base feed: ShowMessage looks up the handle on each call, so a
 * target that is gone falls back to this view's own lines.
 */
#include "game/hud/CommonMessageViewUI.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

QUARRION_REGISTER_COMPONENT(CommonMessageViewUI)

CommonMessageViewUI& CommonMessageViewUI::Build(engine::Transform& parent) {
    return BuildAs<CommonMessageViewUI>(parent, "CommonMessageView");
}

void CommonMessageViewUI::DeclareFields(engine::FieldVisitor& v) {
    BaseMessageViewUI::DeclareFields(v);
    v.Field("messageView", messageView);
}

void CommonMessageViewUI::ShowMessage(const std::string& value) {
    BaseMessageViewUI* target = messageView.Get();
    // A handle to this view counts as no target, since forwarding to itself would re-enter this
    // override without end.
    if (target != nullptr && target != this)
        target->ShowMessage(value);
    else
        BaseMessageViewUI::ShowMessage(value);
}

} // namespace game
