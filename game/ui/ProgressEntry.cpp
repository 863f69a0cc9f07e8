/*
 * Draws one progress row and handles the click that collects its reward. Init() stores the reward
 * and hooks the button, Show() copies the manager's state to the widgets, and Take() asks onTake
 * to pay before it marks the row. Init() and Show() may run every frame, so they hook once and
 * mostly compare before writing.
 */
#include "game/ui/ProgressEntry.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "game/ui/LocalizedText.h"

#include <cstddef>

namespace game {

void ProgressEntry::Init(Currency reward, bool isTaken) {
    _reward = reward;
    SetTaken(isTaken);
    // An open row's button is not switched on here; Show() decides that from the state. A listener
    // added while the row was open stays after it is taken, and Take() then ignores the click.
    if (isTaken) {
        SetInteractable(false);
    } else if (!takeListener_) {
        if (engine::Button* button = getButton.Get()) {
            const engine::Handle<ProgressEntry> self = GetHandleAs<ProgressEntry>();
            takeListener_ = button->onClick.AddListener([self] {
                if (ProgressEntry* row = self.Get())
                    row->Take();
            });
        }
    }
}

void ProgressEntry::Take() {
    if (_isTaken || !onTake)
        return;
    // The copy keeps the callable alive even if onTake is reassigned while it runs.
    const std::function<bool()> action = onTake;
    // A refused payment changes nothing, so the row stays open and can be clicked again.
    if (!action())
        return;
    SetInteractable(false);
    SetTaken(true);
}

void ProgressEntry::Show(const ProgressEntryState& state) {
    SetInteractable(state.interactable);
    SetTaken(state.toggle);
    ShowText(descriptionText.Get(), state.descriptionKey, true);
    ShowText(rewardText.Get(), state.rewardText, false);
    ShowText(progressText.Get(), state.progressText, state.progressIsKey);
    if (engine::UiImage* fill = progressImage.Get(); fill != nullptr && fill->fillAmount != state.progress)
        fill->fillAmount = state.progress;
    ShowIcon(state.iconType);
}

void ProgressEntry::ShowText(engine::Text* label, std::string_view text, bool isKey) {
    if (label == nullptr)
        return;
    LocalizedText* localized = label->GetGameObject().GetComponent<LocalizedText>();
    if (isKey) {
        // An unchanged key is left alone, which avoids translating the same text again every
        // frame.
        if (localized == nullptr || localized->LocalizationKey != text)
            LocalizedText::Show(*label, text);
        return;
    }
    // The old key is cleared before the plain text is written; otherwise the label would still be
    // tied to that key and a language change could replace the text.
    if (localized != nullptr && !localized->LocalizationKey.empty())
        localized->SetKey({});
    if (label->text != text)
        label->text = std::string(text);
}

void ProgressEntry::SetInteractable(bool interactable) {
    engine::Button* button = getButton.Get();
    if (button == nullptr)
        return;
    button->interactable = interactable;
    const engine::ResourceRef& picture = interactable ? readySprite : unavailableSprite;
    // The cast gives null when the button has no target graphic or one that is not a UiImage; the
    // picture is then left alone.
    if (auto* image = dynamic_cast<engine::UiImage*>(button->TargetGraphic());
        image != nullptr && !picture.name.empty() && image->sprite != picture)
        image->sprite = picture;
}

void ProgressEntry::SetTaken(bool taken) {
    _isTaken = taken;
    if (engine::Toggle* toggle = completeToggle.Get(); toggle != nullptr && toggle->IsOn() != taken)
        toggle->SetIsOnWithoutNotify(taken);
}

void ProgressEntry::ShowIcon(CurrencyData::CurrencyType type) {
    // The enum value is used as the list position: value 1 shows the second icon. A value past the
    // end hides every icon.
    const auto shown = static_cast<std::size_t>(type);
    for (std::size_t i = 0; i < iconList.size(); ++i)
        if (engine::UiImage* icon = iconList[i].Get()) {
            engine::GameObject& object = icon->GetGameObject();
            if (object.ActiveSelf() != (i == shown))
                object.SetActive(i == shown);
        }
}

void ProgressEntry::DeclareFields(engine::FieldVisitor& v) {
    v.Field("descriptionText", descriptionText);
    v.Field("rewardText", rewardText);
    v.Field("progressText", progressText);
    v.Field("iconList", iconList);
    v.Field("completeToggle", completeToggle);
    v.Field("progressImage", progressImage);
    v.Field("getButton", getButton);
    v.Field("readySprite", readySprite);
    v.Field("unavailableSprite", unavailableSprite);
}

} // namespace game
