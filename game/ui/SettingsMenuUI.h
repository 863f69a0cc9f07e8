#pragma once
// The settings menu: the options view (music and sound volume, sensitivity, the notification,
// vibration, automatic aid and axis inversion switches, the link buttons, restore purchases, reset
// progress, licences) and the licences panel, with a back button that hides the menu.
//
// - Initialize() (when it wakes): the sliders and switches write their setting (SettingsManager),
//   but only while _isReadChanges is set; the notification switch stores nothing; the reset button
//   asks for confirmation and resets the progress; the licences button hides the options and the
//   back button and shows the licences panel, whose back button calls CloseLicences(); the link
//   buttons are connected by LinksManager::SetLins. The restore button says, in the message box,
//   that restoring purchases is not available yet.
// - When shown: the options view is up, and every control is loaded from the settings with
//   _isReadChanges cleared (so opening the menu writes nothing): volumes 0.5 and sensitivity 0.25
//   unless stored; absent switches are skipped.
// - Every frame: the back key (Escape) hides the menu, unless isShopShown says the shop is up.
// Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/Scripts/Manager/IViewButtonLinks.h"
#include "game/ui/BaseViewUI.h"
#include "game/ui/LicencesDialogUI.h"

#include <functional>
#include <string_view>

namespace game {

class SettingsMenuUI : public BaseViewUI, public IViewButtonLinks {
public:
    static constexpr float kMusicVolumeDefault = 0.5f;
    static constexpr float kSoundVolumeDefault = 0.5f;
    static constexpr float kSensitivityDefault = 0.25f;
    static constexpr std::string_view kRestoreTitleKey = "Restore purchases";
    static constexpr std::string_view kRestoreUnavailableKey = "Restoring purchases is not available yet.";

    // Whether the lobby's shop menu is shown (the back key then belongs to the shop); set by the lobby.
    static inline std::function<bool()> isShopShown;

    engine::Handle<engine::GameObject> optionsView;
    engine::Handle<LicencesDialogUI> licencesDialogView;
    engine::Handle<engine::Button> backButton;
    engine::Handle<engine::Slider> musicVolumeSlider;
    engine::Handle<engine::Slider> soundVolumeSlider;
    engine::Handle<engine::Toggle> notificationToggle;
    engine::Handle<engine::Toggle> vibrationToggle;
    engine::Handle<engine::Slider> sensitivitySlider;
    engine::Handle<engine::Toggle> autoShootToggle;
    engine::Handle<engine::Toggle> autoAimToggle;
    engine::Handle<engine::Toggle> autoJumpToggle;
    engine::Handle<engine::Toggle> autoReloadToggle;
    engine::Handle<engine::Toggle> invertXToggle;
    engine::Handle<engine::Toggle> invertYToggle;
    engine::Handle<engine::Button> confidentialityPolicyButton;
    engine::Handle<engine::Button> userAgreementButton;
    engine::Handle<engine::Button> consentPolicyButton;
    engine::Handle<engine::Button> licencesButton;
    engine::Handle<engine::Button> faceBookButton;
    engine::Handle<engine::Button> vKontakteButton;
    engine::Handle<engine::Button> youTubeButton;
    engine::Handle<engine::Button> instagramButton;
    engine::Handle<engine::Button> restorePurchaseButton;
    engine::Handle<engine::Button> resetProgressButton;

    void Initialize();
    void CloseLicences();
    void OpenLicences();
    // False while the controls are being loaded.
    bool IsReadingChanges() const { return _isReadChanges; }

    engine::Button* ConfidentialityPolicyButton() const override { return confidentialityPolicyButton.Get(); }
    engine::Button* UserAgreementButton() const override { return userAgreementButton.Get(); }
    engine::Button* ConsentPolicyButton() const override { return consentPolicyButton.Get(); }
    engine::Button* FaceBookButton() const override { return faceBookButton.Get(); }
    engine::Button* VKontakteButton() const override { return vKontakteButton.Get(); }
    engine::Button* YouTubeButton() const override { return youTubeButton.Get(); }
    engine::Button* InstagramButton() const override { return instagramButton.Get(); }

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "SettingsMenuUI"; }

protected:
    void Awake() override { Initialize(); }
    void OnEnable() override;
    void Update() override;

private:
    void LoadControls();
    void ConnectSlider(const engine::Handle<engine::Slider>& slider, void (*setter)(float));
    void ConnectToggle(const engine::Handle<engine::Toggle>& toggle, void (*setter)(bool));

    bool _isReadChanges = true;
    bool initialized_ = false;
};

} // namespace game
