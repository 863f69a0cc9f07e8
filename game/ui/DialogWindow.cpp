/*
 * Names the fields of a dialog description and of its buttons for a field visitor; a button's
 * action is not visited, so it has to be set from code.
 */
#include "game/ui/DialogWindow.h"

namespace game {

void DialogWindow::ButtonData::DeclareFields(engine::FieldVisitor& v) {
    v.Field("type", type);
    v.Field("name", name);
    v.Field("width", width);
    v.Field("isQuit", isQuit);
}

void DialogWindow::DeclareFields(engine::FieldVisitor& v) {
    v.Field("title", title);
    v.Field("description", description);
    v.Field("buttonDataList", buttonDataList);
    v.Field("isCancelable", isCancelable);
    v.Field("isUseBackground", isUseBackground);
    v.Field("isUsePanel", isUsePanel);
    v.Field("isCentered", isCentered);
}

} // namespace game
