/*
 * Runs one map row: Init stores the map and shows or hides the row by it, and a press goes through
 * Select to the menu, which calls back UnSelect on the other rows and SetHighlight on this one.
 * The highlight has no field of its own; it is the active flag of the frame's object.
 */
#include "game/ui/MapEntry.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/MapMenuUI.h"

namespace game {

QUARRION_REGISTER_COMPONENT(MapEntry)

void MapEntry::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("nameText", nameText);
    visitor.Field("previewImage", previewImage);
    visitor.Field("frameImage", frameImage);
    visitor.Field("button", button);
}

void MapEntry::Awake() {
    engine::Button* press = button.Get();
    // A stored listener id means the button is already wired, so a second Awake adds nothing.
    if (press == nullptr || clickListener_)
        return;
    const engine::Handle<MapEntry> self = GetHandleAs<MapEntry>();
    clickListener_ = press->onClick.AddListener([self] {
        if (MapEntry* entry = self.Get())
            entry->Select();
    });
}

void MapEntry::Init(std::shared_ptr<MapData> map) {
    data_ = std::move(map);
    // Cleared before the null test, so a row that loses its map does not keep its highlight.
    SetHighlight(false);
    if (data_ == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(true);
    if (engine::Text* label = nameText.Get())
        LocalizedText::Show(*label, data_->mapName);
    if (engine::UiImage* preview = previewImage.Get())
        preview->sprite = data_->previewImage;
}

void MapEntry::Select() {
    if (MapMenuUI* menu = MapMenuUI::Singleton())
        menu->SelectMap(*this);
    else
        SetHighlight(true);
}

void MapEntry::UnSelect() {
    SetHighlight(false);
}

void MapEntry::SetHighlight(bool on) {
    if (engine::UiImage* frame = frameImage.Get())
        frame->GetGameObject().SetActive(on);
}

bool MapEntry::IsHighlighted() const {
    const engine::UiImage* frame = frameImage.Get();
    return frame != nullptr && frame->GetGameObject().ActiveSelf();
}

} // namespace game
