#pragma once
// Assembles a dialog step by step and builds it from a template:
//
//   builder.ResetDialogWindow();
//   builder.SetTitle("Are you sure?");
//   builder.AddDescription("You will lost all saved data!", false, {});
//   builder.SetNegativeButton("No", {}, 300);
//   builder.SetPositiveButton("Yes", reset, 300, true);
//   builder.SetCenter();
//   builder.Build();
//
// Texts are localization keys. DialogDirector offers the game's ready-made dialogs on top of it.

#include "game/ui/DialogWindow.h"

#include <functional>
#include <string>

namespace game {

class IDialogBuilder {
public:
    using Action = std::function<void()>;

    virtual ~IDialogBuilder() = default;

    virtual void ResetDialogWindow() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetDescription(const std::string& description) = 0;
    virtual void AddDescription(const std::string& description, bool isHyperlink, Action action) = 0;
    virtual void SetPositiveButton(const std::string& button, Action action, float width,
                                   bool isAutoClosePanel) = 0;
    virtual void SetNegativeButton(const std::string& button, Action action, float width) = 0;
    virtual void SetNeutralButton(const std::string& button, Action action, float width) = 0;
    virtual void SetCancelable(bool value) = 0;
    virtual void HidePanel() = 0;
    virtual void ShowBackground() = 0;
    virtual void SetCenter() = 0;
    virtual void Build() = 0;
    virtual void Build(const DialogWindow& dialogWindow) = 0;
    virtual void Close() = 0;
};

} // namespace game
