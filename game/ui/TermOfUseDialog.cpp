/*
 * Asks for consent before letting the caller go on. Request() either completes at once or sets
 * requestWaiting_ and shows the dialog, and the accept button then finishes the request. The
 * stored preference decides which path is taken, while the flag, kept only in memory, tells a
 * requested dialog from one shown some other way.
 */
#include "game/ui/TermOfUseDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Scripts/Manager/LinksManager.h"
#include "game/persistence/PreferenceManager.h"
#include "game/ui/LocalizedText.h"

namespace game {

QUARRION_REGISTER_COMPONENT(TermOfUseDialog)

void TermOfUseDialog::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("titleText", titleText);
    visitor.Field("descriptionText", descriptionText);
    visitor.Field("userAgreementText", userAgreementText);
    visitor.Field("privacyPolicyText", privacyPolicyText);
    visitor.Field("accept", accept);
    visitor.Field("privacyPolicyButton", privacyPolicyButton);
    visitor.Field("userAgreementButton", userAgreementButton);
}

void TermOfUseDialog::Initialize() {
    if (initialized_)
        return;
    initialized_ = true;
    const auto show = [](const engine::Handle<engine::Text>& text, std::string_view key) {
        if (engine::Text* label = text.Get())
            LocalizedText::Show(*label, key);
    };
    show(titleText, "termOfUseTitle");
    show(descriptionText, "termOfUseDescription");
    show(userAgreementText, "userAgreement");
    show(privacyPolicyText, "privacyPolicy");
    if (engine::Button* button = privacyPolicyButton.Get())
        button->onClick.AddListener([] { LinksManager::OpenPrivatePolicy(); });
    if (engine::Button* button = userAgreementButton.Get())
        button->onClick.AddListener([] { LinksManager::OpenUseragreement(); });
    const engine::Handle<TermOfUseDialog> self = GetHandleAs<TermOfUseDialog>();
    if (engine::Button* button = accept.Get())
        button->onClick.AddListener([self] {
            if (TermOfUseDialog* dialog = self.Get())
                dialog->OnClickAccept();
        });
}

bool TermOfUseDialog::UserIsConsent() {
    return PreferenceManager::GetBool(TERM_OF_USE_KEY, false);
}

// OnCompleteAction has to be assigned before this call, since with consent already stored it runs
// before Request() returns.
void TermOfUseDialog::Request() {
    Initialize();
    if (UserIsConsent()) {
        requestWaiting_ = false;
        Complete();
        return;
    }
    requestWaiting_ = true;
    Show();
}

void TermOfUseDialog::OnClickAccept() {
    PreferenceManager::SetBool(TERM_OF_USE_KEY, true);
    // The flag is copied and cleared before the callback runs, so if the callback calls Request()
    // again, the flag that call sets is not overwritten here. A second accept with no new request
    // finds false and completes nothing.
    const bool waiting = requestWaiting_;
    requestWaiting_ = false;
    Hide();
    if (waiting)
        Complete();
}

void TermOfUseDialog::Complete() {
    if (OnCompleteAction)
        OnCompleteAction();
}

} // namespace game
