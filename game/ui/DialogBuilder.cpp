/*
 * Collects a dialog's settings in _dialogWindow through the setters and turns them into a live
 * copy of the template when Build is called. Build creates the root under the dialog parent,
 * remembers it by handle, lets Fill set up the parts and writes the description last. The settings
 * outlive Build, so a caller starts each new dialog with ResetDialogWindow; otherwise the buttons
 * of the previous one are added again. Parts the template lacks are skipped and the others are
 * still filled.
 */
#include "game/ui/DialogBuilder.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/Scripts/Util/CanvasUtil.h"
#include "game/ui/LocalizedText.h"

#include <glm/vec4.hpp>

namespace game {

QUARRION_REGISTER_COMPONENT(DialogBuilder)

void DialogBuilder::ResetDialogWindow() {
    _dialogWindow = DialogWindow{};
}

void DialogBuilder::SetTitle(const std::string& title) {
    _dialogWindow.title = title;
}

void DialogBuilder::SetDescription(const std::string& description) {
    _dialogWindow.description = description;
}

void DialogBuilder::AddDescription(const std::string& description, bool /*isHyperlink*/, Action /*action*/) {
    // The interface requires this method, but a plain window holds one description only, so the
    // call leaves _dialogWindow as it was.
    engine::log::Warning(
        "ui", "DialogBuilder has no description lines: \"{}\" not added (DialogBuilderHyper has them)",
        description);
}

void DialogBuilder::SetPositiveButton(const std::string& button, Action action, float width,
                                      bool isAutoClosePanel) {
    // Entries are built in the order they were added, whatever their type: a negative button set
    // before a positive one is instantiated first.
    _dialogWindow.buttonDataList.push_back(
        {DialogWindow::ButtonData::Type::Positive, button, width, std::move(action), isAutoClosePanel});
}

void DialogBuilder::SetNegativeButton(const std::string& button, Action action, float width) {
    // The final true makes the button quit: negative and neutral buttons dismiss the dialog after
    // their action, while a positive one follows isAutoClosePanel.
    _dialogWindow.buttonDataList.push_back(
        {DialogWindow::ButtonData::Type::Negative, button, width, std::move(action), true});
}

void DialogBuilder::SetNeutralButton(const std::string& button, Action action, float width) {
    _dialogWindow.buttonDataList.push_back(
        {DialogWindow::ButtonData::Type::Neutral, button, width, std::move(action), true});
}

void DialogBuilder::SetCancelable(bool value) {
    _dialogWindow.isCancelable = value;
}

void DialogBuilder::HidePanel() {
    _dialogWindow.isUsePanel = false;
}

void DialogBuilder::ShowBackground() {
    _dialogWindow.isUseBackground = true;
}

void DialogBuilder::SetCenter() {
    _dialogWindow.isCentered = true;
}

void DialogBuilder::Build() {
    DialogBase* dialog = Instantiate<DialogBase>(dialogBasePrefab);
    if (dialog == nullptr)
        return;
    // A handle is kept rather than the pointer, since the dialog's own buttons can destroy it.
    // Each Build overwrites the handle, so Close reaches just the newest dialog.
    _dialogBase = dialog->GetHandleAs<DialogBase>();
    Fill(*dialog);
    if (engine::Text* description = dialog->descriptionText.Get())
        LocalizedText::Show(*description, _dialogWindow.description);
}

void DialogBuilder::Build(const DialogWindow& dialogWindow) {
    _dialogWindow = dialogWindow;
    // This call is virtual: in a derived builder it runs that builder's Build, which is how
    // DialogBuilderHyper reuses this overload.
    Build();
}

void DialogBuilder::Close() {
    if (DialogBase* dialog = LastDialog())
        dialog->Dismiss();
}

DialogBase* DialogBuilder::LastDialog() const {
    DialogBase* dialog = _dialogBase.Get();
    // A dismissed dialog exists until the end of the frame, so a handle that still resolves is not
    // enough; one that is closing or being destroyed counts as gone.
    return dialog != nullptr && !dialog->IsClosing() && !dialog->IsDestroying() ? dialog : nullptr;
}

engine::Transform* DialogBuilder::DialogParent() const {
    // A canvas that is being destroyed is treated like an unset one, because a dialog placed under
    // it would go away with it.
    if (engine::GameObject* parent = canvas.Get(); parent != nullptr && !parent->IsDestroying())
        return &parent->GetTransform();
    return CanvasUtil::GetCanvasTransform();
}

engine::GameObject* DialogBuilder::InstantiateRoot(const engine::ResourceRef& prefab) const {
    engine::Transform* parent = DialogParent();
    if (parent == nullptr) {
        engine::log::Warning("ui", "no canvas for dialogs: set the builder's canvas or place a CanvasUtil");
        return nullptr;
    }
    const std::optional<engine::Template> source = engine::Template::Load(prefab.name);
    if (!source)
        return nullptr;
    return engine::Instantiate(*source, parent).Get();
}

void DialogBuilder::Fill(DialogBase& dialog) const {
    const DialogWindow& window = _dialogWindow;
    if (window.isCentered)
        if (engine::RectTransform* content = dialog.content.Get()) {
            // Both anchors on the parent's midpoint, no offset and a middle pivot put the box's
            // own centre there: under a parent of 1920 by 1080, at 960 by 540.
            content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            content->anchoredPosition = {0.0f, 0.0f};
            content->pivot = {0.5f, 0.5f};
        }
    if (engine::Text* title = dialog.titleText.Get())
        LocalizedText::Show(*title, window.title);
    for (const auto& button : window.buttonDataList)
        AddButton(dialog, button);
    if (engine::Button* close = dialog.closeButton.Get()) {
        // The template's close button is switched on or off explicitly, so the window's setting
        // wins over whatever state the template was saved in.
        close->GetGameObject().SetActive(window.isCancelable);
        if (window.isCancelable) {
            // The listener captures a handle, not the dialog reference, which is valid only during
            // this call; a click after the dialog is gone resolves to null.
            const engine::Handle<DialogBase> owner = dialog.GetHandleAs<DialogBase>();
            close->onClick.AddListener([owner] {
                if (DialogBase* live = owner.Get())
                    live->Dismiss();
            });
        }
    }
    // Hidden by zeroing the colour, alpha included, not by deactivating the object. When the
    // background is wanted, the template's own colour stays.
    if (engine::UiImage* background = dialog.background.Get();
        background != nullptr && !window.isUseBackground)
        background->color = glm::vec4(0.0f);
    if (engine::GameObject* panel = dialog.panel.Get())
        panel->SetActive(window.isUsePanel);
}

void DialogBuilder::AddButton(DialogBase& dialog, const DialogWindow::ButtonData& data) const {
    engine::RectTransform* container = dialog.buttonsContainer.Get();
    if (container == nullptr) {
        engine::log::Warning("ui", "dialog template without a buttons container: button \"{}\" left out",
                             data.name);
        return;
    }
    using Type = DialogWindow::ButtonData::Type;
    // Neutral is the fallback branch, so a type added to the enum later would get the neutral
    // template until it is given a case here.
    const engine::ResourceRef& prefab = data.type == Type::Positive   ? dialog.positiveButtonPrefab
                                        : data.type == Type::Negative ? dialog.negativeButtonPrefab
                                                                      : dialog.neutralButtonPreab;
    const std::optional<engine::Template> source = engine::Template::Load(prefab.name);
    if (!source)
        return;
    engine::GameObject* object = engine::Instantiate(*source, &container->GetTransform()).Get();
    if (object == nullptr)
        return;
    // Only the horizontal size is set; the height remains the template's.
    if (auto* rect = object->GetComponent<engine::RectTransform>())
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, data.width);
    if (auto* label = object->GetComponentInChildren<engine::Text>(true))
        LocalizedText::Show(*label, data.name);
    auto* button = object->GetComponentInChildren<engine::Button>(true);
    if (button == nullptr) {
        engine::log::Warning("ui", "button template \"{}\" has no button", prefab.name);
        return;
    }
    const engine::Handle<DialogBase> owner = dialog.GetHandleAs<DialogBase>();
    // The action and the quit flag are copied into the listener, so resetting or refilling
    // _dialogWindow later does not change the buttons of a dialog already on screen.
    button->onClick.AddListener([owner, action = data.action, quits = data.isQuit] {
        DialogBase* live = owner.Get();
        // Stops a second click in the frame where the dialog was dismissed, when the button still
        // exists but its action has already run.
        if (live == nullptr || live->IsClosing())
            return;
        if (action)
            action();
        // The handle is resolved again because the action may have destroyed the dialog. If the
        // action merely called Close, Dismiss runs a second time here and returns early on
        // closing_.
        if (DialogBase* still = owner.Get(); still != nullptr && quits)
            still->Dismiss();
    });
}

void DialogBuilder::DeclareFields(engine::FieldVisitor& v) {
    v.Field("dialogBasePrefab", dialogBasePrefab);
    v.Field("canvas", canvas);
}

} // namespace game
