#pragma once
// The terms-of-use consent that gates the first start: title, description, the user agreement and
// privacy policy link buttons (opening those pages of the maker's site) and the accept button.
// Consent is kept durably under "TERM_OF_USE_KEY" (PreferenceManager, false until accepted) and
// lasts until a reset of progress.
//
// Request() (the start scene, when it starts): with consent it runs OnCompleteAction at once;
// without, it shows the dialog, and OnClickAccept() (the accept button) stores consent, runs
// OnCompleteAction and hides the dialog. OnCompleteAction runs once per Request(): an accept with
// no request waiting stores consent and hides the dialog only. Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseViewUI.h"

#include <functional>
#include <string_view>

namespace game {

class TermOfUseDialog : public BaseViewUI {
public:
    static constexpr std::string_view TERM_OF_USE_KEY = "TERM_OF_USE_KEY";

    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> descriptionText;
    engine::Handle<engine::Text> userAgreementText;
    engine::Handle<engine::Text> privacyPolicyText;
    engine::Handle<engine::Button> accept;
    engine::Handle<engine::Button> privacyPolicyButton;
    engine::Handle<engine::Button> userAgreementButton;
    std::function<void()> OnCompleteAction;

    void Initialize();
    static bool UserIsConsent();
    void Request();
    void OnClickAccept();

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "TermOfUseDialog"; }

protected:
    void Awake() override { Initialize(); }

private:
    void Complete();

    bool initialized_ = false;
    bool requestWaiting_ = false;
};

} // namespace game
