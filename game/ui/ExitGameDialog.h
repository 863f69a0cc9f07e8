#pragma once
// The lobby's quit confirmation ("Exit the game?"): its yes button quits the game (ExitGame), its
// no button hides it. Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseViewUI.h"

#include <string_view>

namespace game {

class ExitGameDialog : public BaseViewUI {
public:
    engine::Handle<engine::Button> exitButton;
    engine::Handle<engine::Button> cancelButton;

    // Quits the application (the engine's loop ends after this frame).
    void ExitGame();

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "ExitGameDialog"; }

protected:
    void Awake() override;

private:
    bool initialized_ = false;
};

} // namespace game
