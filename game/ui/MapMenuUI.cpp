/*
 * Fills the placed map and mode rows from the game database and keeps one chosen mode and one
 * chosen map. Initialize does this once, reached from Awake or Singleton(), whichever comes first:
 * maps go in before modes, because choosing a mode filters the rows by the maps they already hold.
 * AddGameModes leads to SelectMode, and that to SelectMap. Rows are filled in their placed order
 * but chosen in the order of the list's children.
 */
#include "game/ui/MapMenuUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/data/GameDataBase.h"
#include "game/session/FusionManager.h"

#include <algorithm>

namespace game {

QUARRION_REGISTER_COMPONENT(MapMenuUI)

namespace {
constexpr std::string_view kChannel = "MapMenuUI";
} // namespace

void MapMenuUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("mapsListViewTransform", mapsListViewTransform);
    visitor.Field("mapModesListViewTransform", mapModesListViewTransform);
    visitor.Field("mapModesList", mapModesList);
    visitor.Field("currentListMaps", currentListMaps);
    visitor.Field("closeButton", closeButton);
    visitor.Field("startHidden", startHidden);
}

MapMenuUI* MapMenuUI::Singleton() {
    MapMenuUI* menu = s_singleton.Get();
    // A menu that is being destroyed counts as none, so the search runs again and can find its
    // successor.
    if (menu == nullptr || menu->IsDestroying()) {
        if (!engine::Engine::HasCurrent())
            return nullptr;
        menu = engine::FindFirstObjectOfType<MapMenuUI>(true);
        if (menu == nullptr || menu->IsDestroying())
            return nullptr;
        s_singleton = menu->GetHandleAs<MapMenuUI>();
    }
    // Called on every use, since a menu found hidden may not have had its Awake yet; after the
    // first time it returns at once.
    menu->Initialize();
    return menu;
}

std::vector<std::shared_ptr<MapData>> MapMenuUI::PlayableMaps() {
    std::vector<std::shared_ptr<MapData>> playable;
    const engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    for (const std::shared_ptr<MapData>& map : GameDataBase::Instance().mapsDataList) {
        if (map == nullptr)
            continue;
        if (scenes.BuildIndexOfPath(map->scenePath) < 0) {
            engine::log::Info(kChannel, "the map {} is not offered: its scene {} is not in this build",
                              map->mapName, map->scenePath);
            continue;
        }
        playable.push_back(map);
    }
    return playable;
}

void MapMenuUI::Awake() {
    // The live menu that was recorded first stays. A later one returns before Initialize, so it
    // never replaces the session's current mode with a choice from its own rows.
    if (MapMenuUI* recorded = s_singleton.Get();
        recorded != nullptr && recorded != this && !recorded->IsDestroying()) {
        engine::log::Warning("game", "Destroying {}, caused by one singleton instance",
                             GetGameObject().GetName());
        engine::Destroy(GetGameObject());
        return;
    }
    s_singleton = GetHandleAs<MapMenuUI>();
    Initialize();
    if (startHidden)
        GetGameObject().SetActive(false);
}

void MapMenuUI::Initialize() {
    if (initialized_)
        return;
    // Set before the filling, so a Singleton() call made during it gets this menu back instead of
    // filling the rows a second time.
    initialized_ = true;
    const engine::Handle<MapMenuUI> self = GetHandleAs<MapMenuUI>();
    if (engine::Button* close = closeButton.Get())
        close->onClick.AddListener([self] {
            if (MapMenuUI* menu = self.Get())
                menu->Hide();
        });
    AddMaps(PlayableMaps());
    AddGameModes(GameDataBase::Instance().modeDataList);
}

// Children of the list come first, then placed rows not found among them: children B, A with
// placed A, B, C give B, A, C. Null handles and children without the component are skipped.
template <class Entry>
std::vector<Entry*> MapMenuUI::RowsInOrder(const engine::Handle<engine::RectTransform>& list,
                                           const std::vector<engine::Handle<Entry>>& placed) const {
    std::vector<Entry*> rows;
    if (const engine::RectTransform* parent = list.Get()) {
        const engine::Transform& transform = parent->GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i)
            if (Entry* row = transform.GetChild(i)->GetGameObject().template GetComponent<Entry>())
                rows.push_back(row);
    }
    for (const engine::Handle<Entry>& handle : placed)
        if (Entry* row = handle.Get();
            row != nullptr && std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    return rows;
}

void MapMenuUI::AddMaps(const std::vector<std::shared_ptr<MapData>>& list) {
    // Null maps are dropped first, so they neither use up a row nor count as maps left out: 5 maps
    // for 3 rows report the last 2.
    std::vector<std::shared_ptr<MapData>> maps;
    for (const std::shared_ptr<MapData>& map : list)
        if (map != nullptr)
            maps.push_back(map);
    if (maps.size() > currentListMaps.size())
        engine::log::Warning(kChannel, "AddMaps() {} maps but {} map rows: the last {} are not offered",
                             maps.size(), currentListMaps.size(), maps.size() - currentListMaps.size());
    // Done before the rows change maps, so selectMapEntry cannot go on pointing at a row that is
    // about to hide or show another map.
    ClearMapSelection();
    for (std::size_t k = 0; k < currentListMaps.size(); ++k)
        if (MapEntry* row = currentListMaps[k].Get())
            row->Init(k < maps.size() ? maps[k] : nullptr);
    // With a mode already chosen its filter applies to the new rows too.
    if (ModeEntry* mode = selectModeEntry.Get(); mode != nullptr && mode->Data() != nullptr) {
        SelectMode(*mode);
        return;
    }
    for (MapEntry* row : RowsInOrder(mapsListViewTransform, currentListMaps))
        if (row->Data() != nullptr) {
            SelectMap(*row);
            return;
        }
}

void MapMenuUI::AddGameModes(const std::vector<std::shared_ptr<ModeData>>& list) {
    std::vector<std::shared_ptr<ModeData>> modes;
    for (const std::shared_ptr<ModeData>& mode : list)
        if (mode != nullptr)
            modes.push_back(mode);
    if (modes.size() > mapModesList.size())
        engine::log::Error(kChannel, "AddGameModes() {} modes but {} mode rows: the last {} are not offered",
                           modes.size(), mapModesList.size(), modes.size() - mapModesList.size());
    for (std::size_t k = 0; k < mapModesList.size(); ++k) {
        ModeEntry* row = mapModesList[k].Get();
        if (row == nullptr)
            continue;
        // Surplus rows get null, and the test below keeps the index within modes.
        row->Init(k < modes.size() ? modes[k] : nullptr);
        if (k < modes.size())
            row->SetInteractable(modes[k]->enable);
    }
    ModeEntry* first = nullptr;
    ModeEntry* firstEnabled = nullptr;
    // Stops at the first enabled row while remembering the first filled one: disabled, enabled,
    // enabled picks the second row, and all disabled picks the first, so a disabled mode can
    // become the current one.
    for (ModeEntry* row : RowsInOrder(mapModesListViewTransform, mapModesList)) {
        if (row->Data() == nullptr)
            continue;
        if (first == nullptr)
            first = row;
        if (row->Data()->enable) {
            firstEnabled = row;
            break;
        }
    }
    if (ModeEntry* chosen = firstEnabled != nullptr ? firstEnabled : first)
        SelectMode(*chosen);
}

void MapMenuUI::SelectMode(ModeEntry& entry) {
    const std::shared_ptr<ModeData> mode = entry.Data();
    if (mode == nullptr)
        return;
    selectModeEntry = entry.GetHandleAs<ModeEntry>();
    FusionManager::SetCurrentModeData(mode);
    // The toggles are set without notifying, so their change listeners do not run in the middle of
    // the selection.
    for (const engine::Handle<ModeEntry>& handle : mapModesList)
        if (ModeEntry* row = handle.Get())
            if (engine::Toggle* toggle = row->toggle.Get())
                toggle->SetIsOnWithoutNotify(row == &entry);
    // The active flags set here are what the next loop reads. The earlier map choice is not kept
    // even when the new mode offers it: the first shown row always takes over.
    for (const engine::Handle<MapEntry>& handle : currentListMaps)
        if (MapEntry* row = handle.Get())
            row->GetGameObject().SetActive(row->Data() != nullptr && row->Data()->HasMode(*mode));
    for (MapEntry* row : RowsInOrder(mapsListViewTransform, currentListMaps))
        if (row->GetGameObject().ActiveSelf()) {
            SelectMap(*row);
            return;
        }
    ClearMapSelection();
}

void MapMenuUI::SelectMap(MapEntry& entry) {
    if (entry.Data() == nullptr)
        return;
    for (const engine::Handle<MapEntry>& handle : currentListMaps)
        if (MapEntry* row = handle.Get(); row != nullptr && row != &entry)
            row->UnSelect();
    // The previous row may be a child of the list that is not in currentListMaps, and the loop
    // above would miss it.
    if (MapEntry* previous = selectMapEntry.Get(); previous != nullptr && previous != &entry)
        previous->UnSelect();
    selectMapEntry = entry.GetHandleAs<MapEntry>();
    entry.SetHighlight(true);
}

void MapMenuUI::ClearMapSelection() {
    if (MapEntry* previous = selectMapEntry.Get())
        previous->UnSelect();
    selectMapEntry.Reset();
}

} // namespace game
