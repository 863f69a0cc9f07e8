#pragma once
// The settings menu's licences panel: one button per outside service whose terms are shown (the
// networking, analytics and advertising services), each opening that service's terms page
// (addresses in GameSettings, through LinksManager), and a back button that the settings menu
// connects to its CloseLicences(). Show() and Hide() show and hide the panel with its
// optionsGroup (the buttons' group). Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseViewUI.h"

#include <string_view>

namespace game {

class LicencesDialogUI : public BaseViewUI {
public:
    engine::Handle<engine::Button> photonPunButton;       // networking service
    engine::Handle<engine::Button> googleFireBaseButton;  // analytics service
    engine::Handle<engine::Button> googleMoblieAdsButton; // advertising service
    engine::Handle<engine::GameObject> optionsGroup;
    engine::Handle<engine::Button> backButton;

    void Show() override;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "LicencesDialogUI"; }

protected:
    void Awake() override { Initialize(); }

private:
    void Initialize();
    bool initialized_ = false;
};

} // namespace game
