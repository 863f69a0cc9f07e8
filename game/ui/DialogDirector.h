#pragma once
// The game's ready-made dialogs, assembled through the scene's dialog builder (the object
// _dialogBuilderObject, which carries a DialogBuilderHyper in the game; when unset, the director's
// own object). Placed in the scene, reached through DialogDirector::Instance().
//
//   DialogDirector::Instance()->AreYouSure([] { ResetProgress(); }, "You will lost all saved data!");

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "game/Scripts/Util/SceneSingleton.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/IDialogBuilder.h"

#include <functional>
#include <string>

namespace game {

class DialogDirector : public SceneSingleton<DialogDirector> {
public:
    static inline bool isDebug = false;

    engine::Handle<engine::GameObject> _dialogBuilderObject;
    DialogWindow customSettings;

    // "Are you sure?" with the description; "No" closes, "Yes" runs sureAction and closes.
    void AreYouSure(std::function<void()> sureAction, const std::string& description);
    // "Congratulations!" with the description; "Cool!" runs optionalAction (if any) and closes.
    void RewardResult(const std::string& description, std::function<void()> optionalAction = {});
    // "Premium" with its offer; "Get" closes; cancelable.
    void PremiumDialog();
    // The dialog authored on the director.
    void FromCustomSettings();

    // The builder in use; null (logged) when the scene has none.
    IDialogBuilder* Builder() const;

    void DeclareFields(engine::FieldVisitor& v) override;
};

} // namespace game
