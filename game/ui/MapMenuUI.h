#pragma once
// The map and mode menu: the placed mode rows (ModeEntry) and map rows (MapEntry) that decide the
// mode and map of the next match. The lobby's battle button reads the choice from Singleton():
// selectModeEntry and selectMapEntry.
//
// - It offers only maps this build can play: a catalogue map whose scenePath is not a scene of the
//   engine's build list gets no row (left out before AddMaps).
// - It fills itself once, when it wakes (or when Singleton() first finds it, shown or hidden), so a
//   choice exists before the menu is ever opened; with startHidden it then hides until shown.
// - AddMaps(list): map row k shows map k (name, preview, highlight off); rows left over hide, maps
//   beyond the rows are left out (logged). Then the first map row under mapsListViewTransform is
//   selected (with a mode already chosen, its filter applies first).
// - AddGameModes(list): mode row k shows mode k and is interactable exactly when the mode is
//   enabled; modes beyond the rows are left out (logged). Then the first enabled mode row under
//   mapModesListViewTransform is selected (the first row when none is enabled).
// - SelectMode(row): it becomes selectModeEntry and the session's current mode
//   (FusionManager::SetCurrentModeData); exactly the map rows whose map offers the mode are shown,
//   and the first shown one is selected. When no map offers it, no map is selected.
// - SelectMap(row): the previous map row loses its highlight, the row becomes selectMapEntry and
//   is highlighted: at most one map row is highlighted.
// Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/MapData.h"
#include "game/data/ModeData.h"
#include "game/ui/BaseViewUI.h"
#include "game/ui/MapEntry.h"
#include "game/ui/ModeEntry.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class MapMenuUI : public BaseViewUI {
public:
    engine::Handle<ModeEntry> selectModeEntry;
    engine::Handle<MapEntry> selectMapEntry;

    engine::Handle<engine::RectTransform> mapsListViewTransform;
    engine::Handle<engine::RectTransform> mapModesListViewTransform;
    std::vector<engine::Handle<ModeEntry>> mapModesList;
    std::vector<engine::Handle<MapEntry>> currentListMaps;
    engine::Handle<engine::Button> closeButton;
    bool startHidden = true;

    // The live menu of the loaded scenes (filled on first use), or null.
    static MapMenuUI* Singleton();

    // The catalogue's maps whose scene is in the engine's build list, in catalogue order.
    static std::vector<std::shared_ptr<MapData>> PlayableMaps();

    void AddMaps(const std::vector<std::shared_ptr<MapData>>& list);
    void AddGameModes(const std::vector<std::shared_ptr<ModeData>>& list);
    void SelectMode(ModeEntry& entry);
    void SelectMap(MapEntry& entry);

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "MapMenuUI"; }

protected:
    void Awake() override;

private:
    void Initialize();
    // The rows in the order of their list's children (the placed order when there is no list).
    template <class Entry>
    std::vector<Entry*> RowsInOrder(const engine::Handle<engine::RectTransform>& list,
                                    const std::vector<engine::Handle<Entry>>& placed) const;
    void ClearMapSelection();

    bool initialized_ = false;
    static inline engine::Handle<MapMenuUI> s_singleton;
};

} // namespace game
