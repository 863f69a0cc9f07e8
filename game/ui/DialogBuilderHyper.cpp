/*
 * Builds dialogs whose body is a list of separate lines, each copied from a text or link template.
 * AddDescription gathers the lines in longTextDataList next to the window settings of the base
 * class; Build creates the root, lets the base Fill set up title and buttons, then adds the lines.
 * The lines come after Fill but are moved in front of the buttons' container. Like the window, the
 * list survives Build and is emptied by ResetDialogWindow or by building from a whole window.
 */
#include "game/ui/DialogBuilderHyper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Template.h"
#include "game/Scripts/Util/Log.h"
#include "game/ui/LocalizedText.h"

namespace game {

QUARRION_REGISTER_COMPONENT(DialogBuilderHyper)

void DialogBuilderHyper::ResetDialogWindow() {
    // Settings live in two places, the base's window and the list here; both must be emptied or
    // old lines would appear in the next dialog.
    DialogBuilder::ResetDialogWindow();
    longTextDataList.clear();
}

void DialogBuilderHyper::AddDescription(const std::string& description, bool isHyperlink, Action action) {
    LongTextData::Data line;
    line.type = isHyperlink ? LongTextData::Data::Type::Button : LongTextData::Data::Type::Text;
    line.text = description;
    // An action given with a plain line is dropped, since plain lines get no click listener.
    if (isHyperlink)
        line.action = std::move(action);
    longTextDataList.push_back(std::move(line));
}

void DialogBuilderHyper::Build() {
    DialogBaseHyper* dialog = Instantiate<DialogBaseHyper>(dialogBaseHyperPrefab);
    if (dialog == nullptr)
        return;
    // Both handles name the same dialog: Close here uses the derived one, while LastDialog of the
    // base class uses _dialogBase.
    _dialogBaseHyperPrefab = dialog->GetHandleAs<DialogBaseHyper>();
    _dialogBase = dialog->GetHandleAs<DialogBase>();
    Fill(*dialog);
    if (!_dialogWindow.description.empty())
        AddLine(*dialog, {LongTextData::Data::Type::Text, _dialogWindow.description, {}});
    for (const auto& line : longTextDataList)
        AddLine(*dialog, line);
}

void DialogBuilderHyper::Build(const DialogWindow& dialogWindow) {
    // Cleared first because the base overload stores the window and then calls the virtual Build,
    // which comes back to this class and reads the list.
    longTextDataList.clear();
    DialogBuilder::Build(dialogWindow);
}

void DialogBuilderHyper::AddLine(DialogBaseHyper& dialog, const LongTextData::Data& line) const {
    engine::RectTransform* content = dialog.content.Get();
    if (content == nullptr)
        return;
    const bool isLink = line.type == LongTextData::Data::Type::Button;
    const engine::ResourceRef& prefab = isLink ? dialog.hyperlinkTextPrefab : dialog.simpleTextPrefab;
    const std::optional<engine::Template> source = engine::Template::Load(prefab.name);
    if (!source)
        return;
    // The buttons' index is read afresh for each line below, since every inserted line moves them
    // down: with the container at 1, the first line takes 1, the container becomes 2 and the
    // second line takes 2, so the lines keep their order.
    engine::GameObject* object = engine::Instantiate(*source, &content->GetTransform()).Get();
    if (object == nullptr)
        return;
    // Lines go above the buttons.
    if (engine::RectTransform* buttons = dialog.buttonsContainer.Get();
        buttons != nullptr && buttons->GetTransform().GetParent() == &content->GetTransform())
        object->GetTransform().SetSiblingIndex(buttons->GetTransform().GetSiblingIndex());
    if (auto* label = object->GetComponentInChildren<engine::Text>(true)) {
        // An empty line clears the template's sample text directly and makes no text lookup with
        // an empty key.
        if (line.text.empty())
            label->text.clear();
        else
            LocalizedText::Show(*label, line.text);
    }
    if (!isLink)
        return;
    // A link runs its action and nothing more: unlike the buttons made by AddButton it does not
    // dismiss the dialog, so an action that should close it must do so itself.
    if (auto* button = object->GetComponentInChildren<engine::Button>(true); button != nullptr && line.action)
        button->onClick.AddListener(line.action);
}

void DialogBuilderHyper::Close() {
    DialogBaseHyper* dialog = LastHyperDialog();
    if (dialog == nullptr)
        return;
    Log::Df(isDebug, "Close {}", dialog->GetGameObject().GetName());
    dialog->Dismiss();
}

DialogBaseHyper* DialogBuilderHyper::LastHyperDialog() const {
    DialogBaseHyper* dialog = _dialogBaseHyperPrefab.Get();
    return dialog != nullptr && !dialog->IsClosing() && !dialog->IsDestroying() ? dialog : nullptr;
}

void DialogBuilderHyper::DeclareFields(engine::FieldVisitor& v) {
    // The base fields go first so that canvas and dialogBasePrefab stay declared for this
    // component too.
    DialogBuilder::DeclareFields(v);
    v.Field("dialogBaseHyperPrefab", dialogBaseHyperPrefab);
}

} // namespace game
