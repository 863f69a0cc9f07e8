// The map and mode menu: the mode filter over the map rows with a single highlight, disabled modes,
// and maps whose scene this build does not have.
#include "LobbyScene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/data/GameDataBase.h"
#include "game/session/FusionManager.h"
#include "game/ui/MapMenuUI.h"

#include <memory>

namespace {

using game::MapData;
using game::ModeData;
using Type = ModeData::ModeType;

// Feeds small hand-made catalogues of maps and modes to the map menu, clicks its rows and checks
// which maps remain, which one is highlighted and what the session holds. Open places and shows
// the menu; AddMaps and then AddGameModes replace the game's catalogue. The chosen entries live in
// the menu, and the mode is also published through the static FusionManager. Modes are shared
// pointers, so tests compare them by identity. The last test keeps the game's own catalogue but
// registers fewer map scenes.
std::shared_ptr<ModeData> Mode(Type type, const char* title, bool enable = true) {
    auto mode = std::make_shared<ModeData>();
    mode->type = type;
    mode->title = title;
    mode->enable = enable;
    return mode;
}
// The menu leaves out maps whose scene is not registered, so a name used here must be among the
// scene's registered maps. The mode pointers are shared with the caller, so a map and the mode
// list refer to the same objects.
std::shared_ptr<MapData> Map(const char* name, std::vector<std::shared_ptr<ModeData>> modes) {
    auto map = std::make_shared<MapData>();
    map->mapName = name;
    map->scenePath = std::string("Scenes/Maps/") + name;
    map->previewImage.name = std::string("Sprites/Maps/") + name + "Preview";
    map->avaliableModes = std::move(modes);
    return map;
}

class MapMenu : public ::testing::Test {
protected:
    game::MapMenuUI& Open() {
        auto& placed = scene.PlaceView<game::MapMenuUI>("Prefabs/UI/Lobby/MapMenu");
        // EXPECT rather than ASSERT, since a function that returns a reference cannot use the
        // fatal form.
        EXPECT_EQ(game::MapMenuUI::Singleton(), &placed);
        EXPECT_FALSE(placed.IsVisible()) << "hidden until the map button opens it";
        placed.Show();
        scene.driver.RunFrames(1);
        return placed;
    }
    // The map rows a player sees, in order.
    std::vector<std::string> ShownMaps(const game::MapMenuUI& menu) {
        std::vector<std::string> shown;
        // Rows that are filtered out or spare stay in the list as inactive objects, and a spare
        // row may hold no map, so Data is read only for a row on screen.
        for (const auto& row : menu.currentListMaps)
            if (row && row->GetGameObject().ActiveInHierarchy())
                shown.push_back(row->Data()->mapName);
        return shown;
    }
    // Counts hidden rows as well, so a highlight left behind on a filtered row is noticed.
    int Highlighted(const game::MapMenuUI& menu) {
        int count = 0;
        for (const auto& row : menu.currentListMaps)
            count += row && row->IsHighlighted() ? 1 : 0;
        return count;
    }

    lobbyui::LobbyScene scene;
};

TEST_F(MapMenu, AModeOnlyTheThirdMapOffersLeavesThatMapAloneAndSelectsIt) {
    game::MapMenuUI& menu = Open();
    const auto deathmatch = Mode(Type::DeathMatch, "Deathmatch");
    const auto team = Mode(Type::TeamMatch, "Team Match");
    const auto duel = Mode(Type::DuelMatch, "Duel");
    menu.AddMaps({Map("Quarry", {deathmatch, team}), Map("Foundry", {deathmatch, team}),
                  Map("Outpost", {deathmatch, duel})});
    menu.AddGameModes({deathmatch, team, duel});
    scene.driver.RunFrames(1);

    // The first mode, Deathmatch, starts selected. All three maps offer it, so all three rows show
    // and the first of them is chosen.
    EXPECT_EQ(ShownMaps(menu), (std::vector<std::string>{"Quarry", "Foundry", "Outpost"}));
    ASSERT_NE(menu.selectMapEntry.Get(), nullptr);
    EXPECT_EQ(menu.selectMapEntry->Data()->mapName, "Quarry");
    EXPECT_EQ(menu.selectModeEntry->Data(), deathmatch);
    EXPECT_EQ(game::FusionManager::CurrentModeData(), deathmatch);
    EXPECT_EQ(menu.mapModesList[0]->nameText->text, "Deathmatch");

    // Indexes refer to the full list of rows, shown or hidden; 1 is Foundry throughout this test.
    ASSERT_TRUE(scene.Click(*menu.currentListMaps[1]));
    EXPECT_EQ(menu.selectMapEntry->Data()->mapName, "Foundry");
    EXPECT_TRUE(menu.currentListMaps[1]->IsHighlighted());
    EXPECT_EQ(Highlighted(menu), 1);

    ASSERT_TRUE(scene.Click(*menu.mapModesList[2])); // Duel
    EXPECT_EQ(menu.selectModeEntry->Data(), duel);
    EXPECT_EQ(game::FusionManager::CurrentModeData(), duel);
    EXPECT_EQ(game::FusionManager::CurrentModeType(), Type::DuelMatch);
    // Only Outpost lists Duel. Foundry, the selected map, drops out of the filter, so the
    // selection moves to the first map still shown.
    EXPECT_EQ(ShownMaps(menu), std::vector<std::string>{"Outpost"});
    EXPECT_EQ(menu.selectMapEntry->Data()->mapName, "Outpost");
    EXPECT_FALSE(menu.currentListMaps[1]->IsHighlighted()) << "Foundry lost its highlight";
    EXPECT_EQ(Highlighted(menu), 1);
    EXPECT_TRUE(menu.mapModesList[2]->toggle->IsOn());
    EXPECT_FALSE(menu.mapModesList[0]->toggle->IsOn());

    ASSERT_TRUE(scene.Click(*menu.mapModesList[1])); // Team Match: Quarry and Foundry
    EXPECT_EQ(ShownMaps(menu), (std::vector<std::string>{"Quarry", "Foundry"}));
    // Outpost does not offer Team Match, so the selection moves again to the first shown map. The
    // earlier click on Foundry is not remembered.
    EXPECT_EQ(menu.selectMapEntry->Data()->mapName, "Quarry");
    EXPECT_EQ(Highlighted(menu), 1);
}

TEST_F(MapMenu, AModeNoMapOffersLeavesNoMapChosen) {
    game::MapMenuUI& menu = Open();
    const auto deathmatch = Mode(Type::DeathMatch, "Deathmatch");
    const auto raid = Mode(Type::BossRaid, "Boss Raid");
    menu.AddMaps({Map("Quarry", {deathmatch})});
    menu.AddGameModes({deathmatch, raid});
    // Quarry offers only Deathmatch, so choosing Boss Raid filters out the last row.
    ASSERT_TRUE(scene.Click(*menu.mapModesList[1]));
    EXPECT_TRUE(ShownMaps(menu).empty());
    // An empty filter clears the selection instead of keeping the old map, so code that reads
    // selectMapEntry must expect null.
    EXPECT_EQ(menu.selectMapEntry.Get(), nullptr) << "the battle button must not join Quarry as a boss raid";
    EXPECT_EQ(Highlighted(menu), 0);
}

TEST_F(MapMenu, ADisabledModesRowCannotBeChosenAndItsPicturesAreHalfTransparent) {
    game::MapMenuUI& menu = Open();
    // The catalogue's duel is disabled.
    game::ModeEntry& duel = *menu.mapModesList[2];
    // Guards the premise: were the catalogue reordered or its duel enabled, the checks below would
    // test the wrong thing.
    ASSERT_EQ(duel.Data()->type, Type::DuelMatch);
    ASSERT_FALSE(duel.Data()->enable);
    EXPECT_FALSE(duel.IsInteractable());
    EXPECT_FALSE(duel.toggle->IsInteractable());
    // With an empty list the loop below would pass without checking a single picture.
    ASSERT_FALSE(duel.interactableGraphics.empty());
    for (const auto& graphic : duel.interactableGraphics)
        EXPECT_FLOAT_EQ(graphic->color.a, 0.5f);
    const game::ModeEntry& deathmatch = *menu.mapModesList[0];
    EXPECT_TRUE(deathmatch.toggle->IsInteractable());
    for (const auto& graphic : deathmatch.interactableGraphics)
        EXPECT_FLOAT_EQ(graphic->color.a, 1.0f);

    // Click returns true because the row is on screen and was pressed, although it does not react.
    // The next check therefore tests a real press and not a missed one.
    EXPECT_TRUE(scene.Click(duel));
    EXPECT_EQ(menu.selectModeEntry.Get(), &deathmatch) << "the press changed nothing";

    // A catalogue whose first mode is disabled starts on its first enabled one.
    const auto raid = Mode(Type::BossRaid, "Boss Raid", false);
    const auto team = Mode(Type::TeamMatch, "Team Match");
    menu.AddMaps({Map("Quarry", {raid, team})});
    menu.AddGameModes({raid, team});
    // Row 0 holds the disabled raid, so the starting choice skips to row 1.
    EXPECT_EQ(menu.selectModeEntry->Data(), team);
    // The game's catalogue filled this third row earlier; the new one has two modes, so the row is
    // kept but hidden.
    EXPECT_FALSE(menu.mapModesList[2]->GetGameObject().ActiveSelf()) << "rows without a mode hide";
}

TEST(MapMenuOfABuild, OffersTheCatalogueInOrderAndLeavesOutMapsThisBuildCannotPlay) {
    // This build has no Canyon and no Harbor.
    lobbyui::LobbyScene scene({1280, 720}, nullptr, {"Quarry", "Foundry", "Outpost"});
    // A negative index means the scene is not in the build, which is what makes the menu drop a
    // map.
    ASSERT_LT(scene.engine.Scenes().BuildIndexOfPath("Scenes/Maps/Canyon"), 0);
    auto& menu = scene.PlaceView<game::MapMenuUI>("Prefabs/UI/Lobby/MapMenu");
    menu.Show();
    scene.driver.RunFrames(1);
    // There is a row for each catalogue map, playable or not. Of five rows, three get a map, and
    // those at 3 and 4 stay hidden without one.
    ASSERT_EQ(menu.currentListMaps.size(), game::GameDataBase::Instance().mapsDataList.size());
    std::vector<std::string> rows;
    for (const auto& row : menu.currentListMaps)
        if (row->Data())
            rows.push_back(row->Data()->mapName);
    EXPECT_EQ(rows, (std::vector<std::string>{"Quarry", "Foundry", "Outpost"}));
    EXPECT_FALSE(menu.currentListMaps[3]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(menu.currentListMaps[4]->GetGameObject().ActiveSelf());
    ASSERT_TRUE(scene.Click(*menu.mapModesList[1])); // Team Match: Quarry, Foundry (and Canyon, Harbor)
    std::vector<std::string> shown;
    for (const auto& row : menu.currentListMaps)
        if (row->GetGameObject().ActiveInHierarchy())
            shown.push_back(row->Data()->mapName);
    EXPECT_EQ(shown, (std::vector<std::string>{"Quarry", "Foundry"}));

    ASSERT_EQ(menu.mapModesList.size(), game::GameDataBase::Instance().modeDataList.size());
    // Unlike maps, modes are not left out: row k holds the catalogue's mode k, including the
    // disabled duel.
    for (std::size_t k = 0; k < menu.mapModesList.size(); ++k)
        EXPECT_EQ(menu.mapModesList[k]->Data(), game::GameDataBase::Instance().modeDataList[k]);
    ASSERT_TRUE(scene.ClickNamed("Close"));
    EXPECT_FALSE(menu.IsVisible());
    // Close hides the menu but leaves its selected entries alone.
    EXPECT_EQ(menu.selectModeEntry->Data()->type, Type::TeamMatch)
        << "the choice stays for the battle button";
}

} // namespace
