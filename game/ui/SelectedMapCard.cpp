/*
 * Copies the map menu's current choice onto the card by polling: every LateUpdate() runs
 * Refresh(), which reads the two selected rows afresh, so the card needs no event from the menu.
 */
#include "game/ui/SelectedMapCard.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/ui/MapMenuUI.h"

namespace game {

QUARRION_REGISTER_COMPONENT(SelectedMapCard)

void SelectedMapCard::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("previewImage", previewImage);
    visitor.Field("mapNameText", mapNameText);
    visitor.Field("modeNameText", modeNameText);
}

void SelectedMapCard::Refresh() {
    // Each lookup falls through to null, so a missing menu, an unselected row and a row without
    // data all end in the same empty display. Map and mode are resolved separately, and one can
    // show without the other.
    const MapMenuUI* menu = MapMenuUI::Singleton();
    const MapEntry* mapRow = menu != nullptr ? menu->selectMapEntry.Get() : nullptr;
    const ModeEntry* modeRow = menu != nullptr ? menu->selectModeEntry.Get() : nullptr;
    const MapData* map = mapRow != nullptr ? mapRow->Data().get() : nullptr;
    const ModeData* mode = modeRow != nullptr ? modeRow->Data().get() : nullptr;
    if (engine::UiImage* preview = previewImage.Get()) {
        preview->GetGameObject().SetActive(map != nullptr);
        if (map != nullptr)
            preview->sprite = map->previewImage;
    }
    if (engine::Text* name = mapNameText.Get())
        name->text = map != nullptr ? LocalizationManager::Localize(map->mapName) : std::string();
    if (engine::Text* name = modeNameText.Get())
        name->text = mode != nullptr ? LocalizationManager::Localize(mode->title) : std::string();
}

} // namespace game
