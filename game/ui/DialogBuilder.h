#pragma once
// The scene component that builds dialogs from the template "Prefabs/UI/Dialog" (dialogBasePrefab)
// under `canvas` (or, when unset, the interface root of CanvasUtil). See IDialogBuilder.h.
//
// Build: the template's copy gets the title and description; one button per entry from the button
// template of its type, as wide as asked, its label set, its click running the action and then,
// for quitting buttons, closing the dialog; the close cross only when cancelable; the background
// kept or made fully transparent; the panel shown or hidden; the content centred when asked.
// Close() destroys the last built dialog. The plain builder has no description lines:
// AddDescription says so in the log and changes nothing (DialogBuilderHyper has them).

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "game/ui/DialogBase.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/IDialogBuilder.h"

namespace engine {
class Transform;
}

namespace game {

class DialogBuilder : public engine::Component, public IDialogBuilder {
public:
    static inline bool isDebug = false;

    engine::ResourceRef dialogBasePrefab{"Prefabs/UI/Dialog"};
    engine::Handle<engine::GameObject> canvas;

    void ResetDialogWindow() override;
    void SetTitle(const std::string& title) override;
    void SetDescription(const std::string& description) override;
    void AddDescription(const std::string& description, bool isHyperlink, Action action) override;
    void SetPositiveButton(const std::string& button, Action action, float width,
                           bool isAutoClosePanel) override;
    void SetNegativeButton(const std::string& button, Action action, float width) override;
    void SetNeutralButton(const std::string& button, Action action, float width) override;
    void SetCancelable(bool value) override;
    void HidePanel() override;
    void ShowBackground() override;
    void SetCenter() override;
    void Build() override;
    void Build(const DialogWindow& dialogWindow) override;
    void Close() override;

    const DialogWindow& Window() const { return _dialogWindow; }
    // The last built dialog, while it exists.
    DialogBase* LastDialog() const;

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    // A copy of the template under the dialog parent, with its root component; null (logged) when
    // the template, its component or the parent is missing.
    template <class Base> Base* Instantiate(const engine::ResourceRef& prefab);
    // Everything but the body text: centring, title, buttons, close cross, background, panel.
    void Fill(DialogBase& dialog) const;

    DialogWindow _dialogWindow;
    engine::Handle<DialogBase> _dialogBase;

private:
    engine::Transform* DialogParent() const;
    engine::GameObject* InstantiateRoot(const engine::ResourceRef& prefab) const;
    void AddButton(DialogBase& dialog, const DialogWindow::ButtonData& data) const;
};

template <class Base> Base* DialogBuilder::Instantiate(const engine::ResourceRef& prefab) {
    engine::GameObject* root = InstantiateRoot(prefab);
    if (root == nullptr)
        return nullptr;
    Base* dialog = root->GetComponent<Base>();
    if (dialog == nullptr) {
        engine::log::Warning("ui", "dialog template \"{}\" has no dialog component at its root", prefab.name);
        engine::Destroy(*root);
    }
    return dialog;
}

} // namespace game
