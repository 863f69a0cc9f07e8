/*
 * Assembles a few fixed dialogs by driving whichever IDialogBuilder it finds in the scene. Each
 * ready-made dialog looks the builder up, resets it, sets title, body and buttons, and calls Build
 * last, since settings made afterwards would not reach the dialog. Without a builder the request
 * is dropped after a log entry, and its action never runs.
 */
#include "game/ui/DialogDirector.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Scripts/Util/Log.h"

namespace game {
namespace {

constexpr float kButtonWidth = 300.0f;

// The interface is not a component type, so each component is tested with dynamic_cast; the first
// live match in component order wins.
IDialogBuilder* BuilderOn(const engine::GameObject* object) {
    if (object == nullptr || object->IsDestroying())
        return nullptr;
    for (const auto& component : object->Components())
        if (!component->IsDestroying())
            if (auto* builder = dynamic_cast<IDialogBuilder*>(component.get()))
                return builder;
    return nullptr;
}

} // namespace

QUARRION_REGISTER_COMPONENT(DialogDirector)

IDialogBuilder* DialogDirector::Builder() const {
    IDialogBuilder* builder = BuilderOn(_dialogBuilderObject.Get());
    // Falls back to the director's own object not only when the reference is unset, but also when
    // that object is being destroyed or carries no builder.
    if (builder == nullptr)
        builder = BuilderOn(&GetGameObject());
    if (builder == nullptr)
        engine::log::Warning("ui", "DialogDirector on \"{}\" has no dialog builder",
                             GetGameObject().GetName());
    return builder;
}

void DialogDirector::AreYouSure(std::function<void()> sureAction, const std::string& description) {
    IDialogBuilder* builder = Builder();
    if (builder == nullptr)
        return;
    // The builder is shared and keeps its settings after Build; without the reset, buttons from an
    // earlier dialog would be added to this one.
    builder->ResetDialogWindow();
    builder->SetTitle("Are you sure?");
    // The body goes in as a line, which only a builder with description lines shows; a plain
    // DialogBuilder logs it and leaves it out.
    builder->AddDescription(description, false, {});
    // Added before "Yes" so that it is instantiated first. Its empty action means a click just
    // closes the dialog.
    builder->SetNegativeButton("No", {}, kButtonWidth);
    builder->SetPositiveButton("Yes", std::move(sureAction), kButtonWidth, true);
    builder->SetCenter();
    builder->ShowBackground();
    builder->Build();
}

void DialogDirector::RewardResult(const std::string& description, std::function<void()> optionalAction) {
    IDialogBuilder* builder = Builder();
    if (builder == nullptr)
        return;
    builder->ResetDialogWindow();
    builder->SetTitle("Congratulations!");
    builder->AddDescription(description, false, {});
    builder->SetPositiveButton("Cool!", std::move(optionalAction), kButtonWidth, true);
    builder->SetCenter();
    builder->Build();
}

void DialogDirector::PremiumDialog() {
    IDialogBuilder* builder = Builder();
    if (builder == nullptr)
        return;
    builder->ResetDialogWindow();
    builder->SetTitle("Premium");
    // Uses SetDescription, which both the plain and the hyper builder display.
    builder->SetDescription("Remove advertising and get twice as many rewards!");
    builder->SetPositiveButton(
        "Get", [] { Log::Df(isDebug, "Got"); }, kButtonWidth, true);
    builder->SetCancelable(true);
    builder->SetCenter();
    builder->ShowBackground();
    builder->Build();
}

void DialogDirector::FromCustomSettings() {
    // No reset is needed here, because this overload replaces the builder's whole window with a
    // copy of customSettings.
    if (IDialogBuilder* builder = Builder())
        builder->Build(customSettings);
}

void DialogDirector::DeclareFields(engine::FieldVisitor& v) {
    v.Field("_dialogBuilderObject", _dialogBuilderObject);
    v.Field("customSettings", customSettings);
}

} // namespace game
