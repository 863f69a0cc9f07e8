/*
 * Connects the licence buttons to their terms pages the first time the panel wakes or is shown,
 * and switches the buttons' group on whenever the panel is shown.
 */
#include "game/ui/LicencesDialogUI.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Scripts/Manager/LinksManager.h"

namespace game {

QUARRION_REGISTER_COMPONENT(LicencesDialogUI)

void LicencesDialogUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("photonPunButton", photonPunButton);
    visitor.Field("googleFireBaseButton", googleFireBaseButton);
    visitor.Field("googleMoblieAdsButton", googleMoblieAdsButton);
    visitor.Field("optionsGroup", optionsGroup);
    visitor.Field("backButton", backButton);
}

void LicencesDialogUI::Initialize() {
    // Both Awake and Show get here, in either order; without the flag each listener would be added
    // twice and one click would open its page twice.
    if (initialized_)
        return;
    initialized_ = true;
    // These listeners capture nothing of the panel, so they need no handle.
    if (engine::Button* button = photonPunButton.Get())
        button->onClick.AddListener([] { LinksManager::OpenNetworkingTerms(); });
    if (engine::Button* button = googleFireBaseButton.Get())
        button->onClick.AddListener([] { LinksManager::OpenAnalyticsTerms(); });
    if (engine::Button* button = googleMoblieAdsButton.Get())
        button->onClick.AddListener([] { LinksManager::OpenAdvertisingTerms(); });
}

void LicencesDialogUI::Show() {
    Initialize();
    if (engine::GameObject* group = optionsGroup.Get())
        group->SetActive(true);
    BaseViewUI::Show();
}

} // namespace game
