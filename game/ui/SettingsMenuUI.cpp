/*
 * Keeps the settings controls and SettingsManager in step, and switches between the options and
 * the licences panel. Initialize() connects the listeners once, from Awake() or OnEnable(),
 * whichever comes first. On each enable, OnEnable() puts the options view back and LoadControls()
 * copies the stored values into the controls. Both directions share _isReadChanges: while it is
 * false the slider and switch listeners drop what they receive, so loading a value is not taken
 * for a change by the user.
 */
#include "game/ui/SettingsMenuUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "game/Scripts/Manager/LinksManager.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/ui/DialogView.h"

#include <string>

namespace game {

QUARRION_REGISTER_COMPONENT(SettingsMenuUI)

void SettingsMenuUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("optionsView", optionsView);
    visitor.Field("licencesDialogView", licencesDialogView);
    visitor.Field("backButton", backButton);
    visitor.Field("musicVolumeSlider", musicVolumeSlider);
    visitor.Field("soundVolumeSlider", soundVolumeSlider);
    visitor.Field("notificationToggle", notificationToggle);
    visitor.Field("vibrationToggle", vibrationToggle);
    visitor.Field("sensitivitySlider", sensitivitySlider);
    visitor.Field("autoShootToggle", autoShootToggle);
    visitor.Field("autoAimToggle", autoAimToggle);
    visitor.Field("autoJumpToggle", autoJumpToggle);
    visitor.Field("autoReloadToggle", autoReloadToggle);
    visitor.Field("invertXToggle", invertXToggle);
    visitor.Field("invertYToggle", invertYToggle);
    visitor.Field("confidentialityPolicyButton", confidentialityPolicyButton);
    visitor.Field("userAgreementButton", userAgreementButton);
    visitor.Field("consentPolicyButton", consentPolicyButton);
    visitor.Field("licencesButton", licencesButton);
    visitor.Field("faceBookButton", faceBookButton);
    visitor.Field("vKontakteButton", vKontakteButton);
    visitor.Field("youTubeButton", youTubeButton);
    visitor.Field("instagramButton", instagramButton);
    visitor.Field("restorePurchaseButton", restorePurchaseButton);
    visitor.Field("resetProgressButton", resetProgressButton);
}

// Forwards the slider's new values to setter. The listener holds a handle instead of a raw this,
// which would dangle if the slider outlived the menu, and it tests the flag at each event, not
// when it is connected. An unset slider is skipped.
void SettingsMenuUI::ConnectSlider(const engine::Handle<engine::Slider>& slider, void (*setter)(float)) {
    engine::Slider* control = slider.Get();
    if (control == nullptr)
        return;
    const engine::Handle<SettingsMenuUI> self = GetHandleAs<SettingsMenuUI>();
    control->onValueChanged.AddListener([self, setter](float value) {
        if (SettingsMenuUI* menu = self.Get(); menu != nullptr && menu->_isReadChanges)
            setter(value);
    });
}

// The switch counterpart of ConnectSlider(), with the same flag test and handle; it is separate
// because the setter takes a bool.
void SettingsMenuUI::ConnectToggle(const engine::Handle<engine::Toggle>& toggle, void (*setter)(bool)) {
    engine::Toggle* control = toggle.Get();
    if (control == nullptr)
        return;
    const engine::Handle<SettingsMenuUI> self = GetHandleAs<SettingsMenuUI>();
    control->onValueChanged.AddListener([self, setter](bool value) {
        if (SettingsMenuUI* menu = self.Get(); menu != nullptr && menu->_isReadChanges)
            setter(value);
    });
}

// Awake() and OnEnable() both call this, and a second pass would add each listener again, so that
// one press would act twice. The fields are tested now, so a control assigned later gets no
// listener.
void SettingsMenuUI::Initialize() {
    if (initialized_)
        return;
    initialized_ = true;
    ConnectSlider(musicVolumeSlider, &SettingsManager::SetMusicVolume);
    ConnectSlider(soundVolumeSlider, &SettingsManager::SetSoundVolume);
    ConnectSlider(sensitivitySlider, &SettingsManager::SetSensitivity);
    ConnectToggle(vibrationToggle, &SettingsManager::SetVibration);
    ConnectToggle(autoShootToggle, &SettingsManager::SetAutoShoot);
    ConnectToggle(autoAimToggle, &SettingsManager::SetAutoAim);
    ConnectToggle(autoReloadToggle, &SettingsManager::SetAutoReload);
    ConnectToggle(autoJumpToggle, &SettingsManager::SetAutoJump);
    ConnectToggle(invertXToggle, &SettingsManager::SetInvertX);
    ConnectToggle(invertYToggle, &SettingsManager::SetInvertY);
    ConnectToggle(notificationToggle, &SettingsManager::SetNotification); // stores nothing

    const engine::Handle<SettingsMenuUI> self = GetHandleAs<SettingsMenuUI>();
    if (engine::Button* button = resetProgressButton.Get())
        button->onClick.AddListener([] { SettingsManager::ResetProgress(); });
    if (engine::Button* button = restorePurchaseButton.Get())
        button->onClick.AddListener([] {
            DialogView::ShowDialog(std::string(kRestoreTitleKey), std::string(kRestoreUnavailableKey));
        });
    if (engine::Button* button = licencesButton.Get())
        button->onClick.AddListener([self] {
            if (SettingsMenuUI* menu = self.Get())
                menu->OpenLicences();
        });
    if (engine::Button* button = backButton.Get())
        button->onClick.AddListener([self] {
            if (SettingsMenuUI* menu = self.Get())
                menu->Hide();
        });
    if (LicencesDialogUI* licences = licencesDialogView.Get())
        if (engine::Button* button = licences->backButton.Get())
            button->onClick.AddListener([self] {
                if (SettingsMenuUI* menu = self.Get())
                    menu->CloseLicences();
            });
    LinksManager::SetLins(*this);
}

// A menu hidden while the licences panel was open comes back on its options view, because
// CloseLicences() runs on every enable.
void SettingsMenuUI::OnEnable() {
    Initialize();
    CloseLicences();
    LoadControls();
}

// Change events raised by SetValue() or SetIsOn() before the flag goes up again are dropped by the
// listeners. With no stored music volume, for example, the slider is set to 0.5, and that default
// is not written back as if the user had chosen it.
void SettingsMenuUI::LoadControls() {
    _isReadChanges = false;
    if (engine::Slider* slider = musicVolumeSlider.Get())
        slider->SetValue(SettingsManager::GetMusicVolume(kMusicVolumeDefault));
    if (engine::Slider* slider = soundVolumeSlider.Get())
        slider->SetValue(SettingsManager::GetSoundVolume(kSoundVolumeDefault));
    if (engine::Slider* slider = sensitivitySlider.Get())
        slider->SetValue(SettingsManager::GetSensitivity(kSensitivityDefault));
    const auto load = [](const engine::Handle<engine::Toggle>& toggle, bool value) {
        if (engine::Toggle* control = toggle.Get())
            control->SetIsOn(value);
    };
    load(notificationToggle, SettingsManager::GetNotification());
    load(vibrationToggle, SettingsManager::GetVibration());
    load(autoShootToggle, SettingsManager::GetAutoShoot());
    load(autoAimToggle, SettingsManager::GetAutoAim());
    load(autoReloadToggle, SettingsManager::GetAutoReload());
    load(autoJumpToggle, SettingsManager::GetAutoJump());
    load(invertXToggle, SettingsManager::GetInvertX());
    load(invertYToggle, SettingsManager::GetInvertY());
    // Has to be reached on every path: an early return added above would leave the flag false, and
    // the sliders and switches would stop saving.
    _isReadChanges = true;
}

void SettingsMenuUI::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape))
        return;
    // The std::function is tested first because calling an empty one throws
    // std::bad_function_call. With no callback set, Escape hides the whole menu, even while the
    // licences panel is open.
    if (isShopShown && isShopShown())
        return;
    Hide();
}

// The menu's back button goes away with the options, which leaves the panel's own button to lead
// back through CloseLicences().
void SettingsMenuUI::OpenLicences() {
    if (engine::GameObject* options = optionsView.Get())
        options->SetActive(false);
    if (engine::Button* back = backButton.Get())
        back->GetGameObject().SetActive(false);
    if (LicencesDialogUI* licences = licencesDialogView.Get())
        licences->Show();
}

// Undoes OpenLicences() step by step. It tests no state, so it can also run when the panel is not
// open, as OnEnable() does.
void SettingsMenuUI::CloseLicences() {
    if (LicencesDialogUI* licences = licencesDialogView.Get())
        licences->Hide();
    if (engine::GameObject* options = optionsView.Get())
        options->SetActive(true);
    if (engine::Button* back = backButton.Get())
        back->GetGameObject().SetActive(true);
}

} // namespace game
