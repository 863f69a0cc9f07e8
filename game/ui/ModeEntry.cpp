/*
 * Fills one selectable row with a mode's title and icon and turns its toggle into a choice in the
 * menu. Awake() hooks the toggle, Init() supplies the mode, and Select() passes the row itself to
 * MapMenuUI::SelectMode. Widgets are reached through handles that may be empty, so a missing one
 * is skipped.
 */
#include "game/ui/ModeEntry.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/MapMenuUI.h"

namespace game {

QUARRION_REGISTER_COMPONENT(ModeEntry)

void ModeEntry::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("nameText", nameText);
    visitor.Field("iconImage", iconImage);
    visitor.Field("toggle", toggle);
    visitor.Field("interactableGraphics", interactableGraphics);
}

void ModeEntry::Awake() {
    engine::Toggle* switcher = toggle.Get();
    // A stored listener id means the toggle is already hooked; hooking it again would select twice
    // per click.
    if (switcher == nullptr || toggleListener_)
        return;
    const engine::Handle<ModeEntry> self = GetHandleAs<ModeEntry>();
    toggleListener_ = switcher->onValueChanged.AddListener([self](bool on) {
        // Switching from one row to another also reports "off" for the old row; only "on" selects.
        if (ModeEntry* entry = self.Get(); entry != nullptr && on)
            entry->Select();
    });
}

void ModeEntry::Init(std::shared_ptr<ModeData> mode) {
    _data = std::move(mode);
    if (_data == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(true);
    if (engine::Text* label = nameText.Get())
        LocalizedText::Show(*label, _data->title);
    if (engine::UiImage* icon = iconImage.Get())
        icon->sprite = _data->icon;
}

void ModeEntry::SetInteractable(bool value) {
    if (engine::Toggle* switcher = toggle.Get())
        switcher->interactable = value;
    for (const engine::Handle<engine::Graphic>& handle : interactableGraphics)
        if (engine::Graphic* graphic = handle.Get())
            graphic->color.a = value ? 1.0f : 0.5f;
}

bool ModeEntry::IsInteractable() const {
    const engine::Toggle* switcher = toggle.Get();
    // The flag lives on the toggle, so a row without one reports false even after
    // SetInteractable(true).
    return switcher != nullptr && switcher->interactable;
}

void ModeEntry::Select() {
    if (MapMenuUI* menu = MapMenuUI::Singleton())
        menu->SelectMode(*this);
}

} // namespace game
