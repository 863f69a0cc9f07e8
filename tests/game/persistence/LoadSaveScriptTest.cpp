/*
 * Runs the save service against real files in a temporary folder. A service wakes inside a small
 * headless engine, reads "save.dat" (settings) and "ppl.dat" (typed key-value container) from the
 * "save" folder, and the tests then inspect its state and the folder. Typed values live in one map
 * per type while the game runs; before a container is written they are moved into parallel key and
 * value lists, and after a load they go the other way. A bad or older settings record costs the
 * whole folder, a bad container only its own file. The service is a singleton, so a restart has to
 * remove the old one first.
 */
#include "game/persistence/LoadSaveScript.h"

#include "PersistenceFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "game/persistence/SaveScript.h"
#include "game/persistence/SavedRecordCodec.h"

#include <cmath>
#include <nlohmann/json.hpp>

using game::ClassToBeSavedBase;
using game::LoadSaveScript;
using game::MainSettings;
using game::PlayerPrefsLike;
using game::SavedRecordCodec;
using game::SaveScript;

namespace {

// Adds an engine and a clean pair of singletons to the base fixture. The driver is declared after
// the engine it refers to, so it is destroyed first.
class SaveServiceTest : public PersistenceTest {
protected:
    void SetUp() override {
        // The base goes first because it creates the data folder. The instance pointers are static
        // and outlive a test, so they are cleared before a new service can meet one from an
        // earlier test.
        PersistenceTest::SetUp();
        LoadSaveScript::SetInstance(nullptr);
        SaveScript::SetInstance(nullptr);
    }

    // A service placed in a scene with the given current version; it loads when it wakes.
    LoadSaveScript& Start(int32_t version = 4, bool disabled = false) {
        auto object = engine::CreateGameObject("SaveSystem");
        // The object stays inactive while the component is added and configured. Activating it
        // wakes the service, which loads at once, so the version and the disabled flag have to be
        // set before that.
        object->SetActive(false);
        auto& service = object->AddComponent<LoadSaveScript>();
        service.m_saveFileVersion = version;
        service.m_isLoadSystemDisabled = disabled;
        object->SetActive(true);
        return service;
    }
    // A new run of the game: the old objects are gone, a new service loads the files.
    LoadSaveScript& Restart(int32_t version = 4) {
        for (auto* old : engine::FindObjectsOfType<LoadSaveScript>(true))
            engine::Destroy(old->GetGameObject());
        // Destroy only queues the objects; they go away here. References returned by an earlier
        // Start or Restart dangle from this point on.
        engine.FlushDestroyed();
        // A remaining instance would make the new service look like a second one, and a second one
        // removes itself.
        LoadSaveScript::SetInstance(nullptr);
        return Start(version);
    }

    std::filesystem::path SaveFolder() const { return Folder() / "save"; }
    void WriteRecord(const ClassToBeSavedBase& record, const char* name) {
        std::filesystem::create_directories(SaveFolder());
        std::string error;
        // ASSERT_TRUE leaves only this helper when it fails. The calling test is marked as failed
        // but continues.
        ASSERT_TRUE(SavedRecordCodec::WriteFile(record, SaveFolder() / name, error)) << error;
    }

    engine::Engine engine;
    engine::HeadlessDriver driver{engine};
};

// Money is 250, not the default 0, so a test can tell a loaded record from untouched settings.
MainSettings SettingsOfVersion(int32_t version) {
    MainSettings settings;
    settings.m_saveFileVersion = version;
    settings.m_money = 250;
    settings.m_sensitivityX = 1.5f;
    return settings;
}

} // namespace

TEST_F(SaveServiceTest, FirstStartHasDefaultsAndSavedRecordsLoadBackAfterARestart) {
    LoadSaveScript& first = Start();
    // The folder is empty on a first start, so nothing is loaded and the settings keep the
    // defaults checked below.
    EXPECT_FALSE(first.m_isLoaded);
    EXPECT_EQ(first.mainSettingsData->m_delayBetweenInterstitials, 180.0f);
    EXPECT_EQ(first.mainSettingsData->m_modelIndex, 32);
    EXPECT_TRUE(first.mainSettingsData->m_isSound);

    first.mainSettingsData->m_money = 1200;
    first.mainSettingsData->m_sensitivityY = 0.35f;
    first.mainSettingsData->friends = {{"a1-b2", 1, 2, "в игре"}, {"c3", 0, 0, ""}};
    first.mainSettingsData->m_shipSkins = {true, false, true};
    // The C++ type of the argument picks the map: 0.25f goes to float, int32_t{7} to int and 12.5
    // to double. The casts matter, as a different literal type would land elsewhere.
    first.SetValue("volume", 0.25f);
    first.SetValue("launches", int32_t{7});
    first.SetValue("best", 12.5);
    first.SetValue("nick", "Rook");
    first.SetValue("tutorial", true);
    first.SetValue("ignored", 'c'); // no map for it
    auto saverObject = engine::CreateGameObject("Saver");
    saverObject->AddComponent<SaveScript>().SaveTheGame();
    EXPECT_EQ(first.mainSettingsData->m_saveFileVersion, 4) << "stamped when saved";
    // This is a copy on purpose of lifetime: Restart destroys the service, and a reference into
    // its settings would dangle in the comparison below.
    const auto savedFriends = first.mainSettingsData->friends; // `first` is gone after the restart

    LoadSaveScript& second = Restart();
    EXPECT_TRUE(second.m_isLoaded);
    EXPECT_EQ(second.mainSettingsData->m_money, 1200);
    EXPECT_EQ(second.mainSettingsData->m_sensitivityY, 0.35f);
    EXPECT_EQ(second.mainSettingsData->friends, savedFriends);
    EXPECT_EQ(second.mainSettingsData->m_shipSkins, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(second.GetValue("volume", 1.0f), 0.25f);
    EXPECT_EQ(second.GetValue("launches", int32_t{0}), 7);
    EXPECT_EQ(second.GetValue("best", 0.0), 12.5);
    EXPECT_EQ(second.GetValue("nick", ""), "Rook");
    EXPECT_TRUE(second.GetValue("tutorial", false));
    // "volume" was stored as a float, so asking for an int finds no entry and returns -1; the
    // float is not converted.
    EXPECT_EQ(second.GetValue("volume", int32_t{-1}), -1) << "each type has its own map";
    EXPECT_EQ(second.GetValue("missing", 3.5f), 3.5f);
    EXPECT_EQ(second.GetValue<char>("ignored", 'x'), 'x');
}

TEST_F(SaveServiceTest, RecordsAreSelfDescribingCbor) {
    LoadSaveScript& service = Start();
    service.SetValue("nick", "Rook");
    ASSERT_TRUE(service.SaveToFile(*service.mainSettingsData, "save"));
    // SetValue fills the maps only. This call moves them into m_playerPrefsLike, and without it
    // the container would be written without "nick".
    service.FromDictToVisiblePP();
    ASSERT_TRUE(service.SaveToFile(*service.m_playerPrefsLike, "ppl"));

    // The file is decoded with the JSON library alone, without the game's codec. Member names and
    // "$type" are therefore part of the file format, and renaming one makes existing files
    // unreadable under the new name.
    const auto settings = nlohmann::json::from_cbor(ReadBytes(SaveFolder() / "save.dat"));
    EXPECT_EQ(settings["$type"], "MainSettings");
    // SaveScript took no part here, yet the record carries version 4 from the service.
    EXPECT_EQ(settings["m_saveFileVersion"], 4);
    EXPECT_EQ(settings["m_quality"], 2);
    EXPECT_EQ(settings["m_isSound"], true);
    EXPECT_TRUE(settings["friends"].is_array());
    const auto container = nlohmann::json::from_cbor(ReadBytes(SaveFolder() / "ppl.dat"));
    EXPECT_EQ(container["$type"], "PlayerPrefsLike");
    // Keys and values are two arrays of equal length, and the entry at an index in one belongs to
    // the same index in the other.
    EXPECT_EQ(container["m_strString"], nlohmann::json::array({"nick"}));
    EXPECT_EQ(container["m_strValue"], nlohmann::json::array({"Rook"}));
}

TEST_F(SaveServiceTest, OlderSettingsRecordIsNotLoadedAndTheFolderIsDeleted) {
    // Version 3 is below the service's 4, so the record is refused although it decodes well. The
    // container beside it is valid too and still has to go.
    WriteRecord(SettingsOfVersion(3), "save.dat");
    PlayerPrefsLike container;
    container.m_intString = {"launches"};
    container.m_intValue = {9};
    WriteRecord(container, "ppl.dat");
    int loads = 0;

    LoadSaveScript& service = Start(4);
    // Start has already tried to load by now, so this callback does not see the refused load.
    service.onLoad.push_back([&] { ++loads; });
    EXPECT_FALSE(service.m_isLoaded);
    EXPECT_EQ(service.m_loadedData, nullptr);
    EXPECT_EQ(service.mainSettingsData->m_money, 0) << "defaults stay";
    EXPECT_FALSE(std::filesystem::exists(SaveFolder()));
    EXPECT_EQ(service.GetValue("launches", int32_t{0}), 0) << "the container went with the folder";

    WriteRecord(SettingsOfVersion(4), "save.dat");
    // Two callbacks are registered from here on. One successful load calls each of them once,
    // which makes the 2 expected below.
    service.onLoad.push_back([&] { ++loads; });
    service.LoadFromFile("save");
    EXPECT_TRUE(service.m_isLoaded);
    EXPECT_EQ(loads, 2) << "onLoad is raised for the current version";
    EXPECT_EQ(service.mainSettingsData->m_money, 250);
    EXPECT_EQ(service.m_loadedData->m_saveFileVersion, 4);

    // Only a lower version is refused: 7 against the service's 4 is accepted, just as 4 itself
    // was.
    WriteRecord(SettingsOfVersion(7), "save.dat");
    service.LoadFromFile("save");
    EXPECT_TRUE(service.m_isLoaded) << "a newer record loads";
}

TEST_F(SaveServiceTest, UnreadableSettingsRecordsDeleteTheFolderAndDefaultsRemain) {
    // Wraps an array in an array 200 times. A decoder that recurses without a depth limit could
    // exhaust the stack on such input.
    nlohmann::json deep = nlohmann::json::array();
    for (int i = 0; i < 200; ++i)
        deep = nlohmann::json::array({deep});
    const auto good = SavedRecordCodec::Encode(SettingsOfVersion(4));
    // The JSON library turns a braced list of pairs that start with a string into an object and
    // other lists into an array, so {1, 2, 3} becomes an array and the "$type" lists become
    // objects.
    const auto cbor = [](nlohmann::json j) { return nlohmann::json::to_cbor(j); };
    // The cases run from broken bytes to well-formed CBOR with the wrong content. The two huge
    // claims sit in files of a few bytes, so a claimed size has to be checked before memory is
    // reserved for it. For the range case, 1LL << 40 is 1099511627776, while an int32_t ends at
    // 2147483647. Several records carry the right version 4, so the version check can't be what
    // refuses them.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } corpus[] = {
        {"empty file", {}},
        {"not CBOR", {'h', 'e', 'l', 'l', 'o'}},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"bytes after the record",
         [&] {
             auto b = good;
             b.push_back(0x00);
             return b;
         }()},
        {"map claims 2^32 entries", {0xBA, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"text claims 2^63 bytes",
         {0xA1, 0x65, '$', 't', 'y', 'p', 'e', 0x7B, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"not a map", cbor({1, 2, 3})},
        {"no class name", cbor({{"m_money", 3}})},
        {"unknown class", cbor({{"$type", "Hacker"}})},
        {"wrong member type",
         cbor({{"$type", "MainSettings"}, {"m_saveFileVersion", 4}, {"m_money", "lots"}})},
        {"integer out of range",
         cbor({{"$type", "MainSettings"}, {"m_saveFileVersion", 4}, {"m_money", 1LL << 40}})},
        {"friend is no record",
         cbor({{"$type", "MainSettings"}, {"m_saveFileVersion", 4}, {"friends", {1}}})},
        {"nested far too deep", cbor({{"$type", "MainSettings"}, {"friends", deep}})},
    };
    for (const auto& c : corpus) {
        std::filesystem::create_directories(SaveFolder());
        WriteBytes(SaveFolder() / "save.dat", c.bytes);
        // A second file shows that the whole folder is removed and not just the record that
        // failed.
        WriteBytes(SaveFolder() / "other.dat", {1});
        LoadSaveScript& service = Restart();
        EXPECT_FALSE(service.m_isLoaded) << c.what;
        // The settings must hold no half-read content: a record that fails at one member leaves
        // the defaults in place.
        EXPECT_EQ(service.mainSettingsData->m_money, 0) << c.what;
        EXPECT_FALSE(std::filesystem::exists(SaveFolder())) << c.what;
    }
}

TEST_F(SaveServiceTest, UnreadableContainerIsDeletedAndTheSettingsStillLoad) {
    // Stored under the container's name, this record is well-formed but of the wrong class. If it
    // were applied to the settings, money would become 999999 and the version 1 would slip past
    // the check, so the 250 expected below rules that out.
    MainSettings stale = SettingsOfVersion(1);
    stale.m_money = 999999;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } corpus[] = {
        {"not CBOR", {0xFF, 0x00, 0x13}},
        {"a settings record", SavedRecordCodec::Encode(stale)}, // must not bypass the version check
    };
    for (const auto& c : corpus) {
        WriteRecord(SettingsOfVersion(4), "save.dat");
        WriteBytes(SaveFolder() / "ppl.dat", c.bytes);
        LoadSaveScript& service = Restart();
        EXPECT_TRUE(service.m_isLoaded) << c.what;
        EXPECT_EQ(service.mainSettingsData->m_money, 250) << c.what;
        // The damage stays local: "ppl.dat" goes and "save.dat" stays, unlike a bad settings
        // record, which takes the folder with it.
        EXPECT_FALSE(std::filesystem::exists(SaveFolder() / "ppl.dat")) << c.what;
        EXPECT_TRUE(std::filesystem::exists(SaveFolder() / "save.dat")) << c.what;
        EXPECT_TRUE(service.m_containerInt.empty()) << c.what;
    }
}

TEST_F(SaveServiceTest, SaveScriptSkipsTheFirstPauseNotificationAndSavesOnLaterOnesAndOnQuit) {
    Start();
    engine::CreateGameObject("Saver")->AddComponent<SaveScript>();
    const auto settingsFile = SaveFolder() / "save.dat";

    // The first notification is swallowed, so nothing may be written yet. The next one saves both
    // records.
    engine.NotifyApplicationPause(false); // the platform's notification at start
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    engine.NotifyApplicationPause(true);
    EXPECT_TRUE(std::filesystem::exists(settingsFile));
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() / "ppl.dat"));

    // Clearing the folder makes the next check depend on the quit notification alone. It also
    // shows that saving creates a missing folder again.
    std::filesystem::remove_all(SaveFolder());
    engine.NotifyApplicationQuit();
    EXPECT_TRUE(std::filesystem::exists(settingsFile));
}

TEST_F(SaveServiceTest, DisabledLoadSystemSavesNothing) {
    // The disabled flag blocks saving as well as loading, whether the save is asked for directly
    // or comes from the quit notification. The folder is not even created.
    Start(4, true);
    auto& saver = engine::CreateGameObject("Saver")->AddComponent<SaveScript>();
    saver.SaveTheGame();
    engine.NotifyApplicationQuit();
    EXPECT_FALSE(std::filesystem::exists(SaveFolder()));
}

TEST_F(SaveServiceTest, RecordNamesCannotLeaveTheSaveFolder) {
    LoadSaveScript& service = Start();
    // A record name is a single file name without separators. Joined to the save folder,
    // "../escape" would end up one level higher, which is the path checked after the loop. The
    // names "", "." and ".." name no file of their own.
    for (const char* name : {"", ".", "..", "../escape", "a/b", "a\\b", "/tmp/x"})
        EXPECT_FALSE(service.SaveToFile(*service.mainSettingsData, name)) << name;
    EXPECT_FALSE(std::filesystem::exists(Folder() / "escape.dat"));
    EXPECT_TRUE(service.SaveToFile(*service.mainSettingsData, "slot_1"));
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() / "slot_1.dat"));
}

TEST_F(SaveServiceTest, SecondServiceRemovesItselfAndTheFirstKeepsItsState) {
    LoadSaveScript& first = Start();
    first.SetValue("nick", "Rook");
    // The returned reference is dropped because this service destroys itself on waking. It is
    // still counted until FlushDestroyed runs.
    Start();
    engine.FlushDestroyed();
    EXPECT_EQ(engine::FindObjectsOfType<LoadSaveScript>(true).size(), 1u);
    EXPECT_EQ(LoadSaveScript::Instance(), &first);
    EXPECT_EQ(first.GetValue("nick", ""), "Rook");
}

TEST(MainSettingsTest, ImportValuesFromCopyTakesItsFieldsWithClamps) {
    MainSettings source;
    source.friends = {{"g", 1, 1, "hi"}};
    source.m_isModified = true;
    source.m_money = 40;
    source.m_modelIndex = 3;
    source.m_materialIndex = 5;
    source.m_saveFileVersion = 4;
    source.m_isTutorialSkip = true;
    source.m_experience = 12.5f;
    source.m_isSound = false;
    source.m_isVibrate = true;
    source.m_adsSkip = true;       // not copied
    source.m_openedLevelIndex = 9; // not copied

    // Sensitivity is held between 0.2 and 1.8 and quality between 0 and 2, so 5.0 with quality 9
    // becomes 1.8 and 2. Minus infinity clamps to 0.2 like any low number, but NaN compares false
    // with both limits and needs its own result, 1.0.
    const struct {
        float sensitivity;
        int32_t quality;
        float expectedSensitivity;
        int32_t expectedQuality;
    } cases[] = {
        {1.2f, 1, 1.2f, 1}, {0.0f, -3, 0.2f, 0},     {5.0f, 9, 1.8f, 2},
        {NAN, 2, 1.0f, 2},  {-INFINITY, 0, 0.2f, 0},
    };
    for (const auto& c : cases) {
        source.m_sensitivityX = c.sensitivity;
        source.m_sensitivityY = c.sensitivity;
        source.m_quality = c.quality;
        // A fresh target in each round keeps a value copied in an earlier one from hiding a field
        // that was missed.
        MainSettings target;
        target.ImportValuesFromCopy(source);
        EXPECT_EQ(target.m_sensitivityX, c.expectedSensitivity) << c.sensitivity;
        EXPECT_EQ(target.m_sensitivityY, c.expectedSensitivity) << c.sensitivity;
        EXPECT_EQ(target.m_quality, c.expectedQuality) << c.quality;
        EXPECT_EQ(target.friends, source.friends);
        EXPECT_TRUE(target.m_isModified && target.m_isTutorialSkip && target.m_isVibrate);
        EXPECT_FALSE(target.m_isSound);
        EXPECT_EQ(target.m_money, 40);
        EXPECT_EQ(target.m_modelIndex, 3);
        EXPECT_EQ(target.m_materialIndex, 5);
        EXPECT_EQ(target.m_saveFileVersion, 4);
        EXPECT_EQ(target.m_experience, 12.5f);
        // The source holds true and 9 for these two fields, so the defaults here show that the
        // import leaves them alone.
        EXPECT_FALSE(target.m_adsSkip);
        EXPECT_EQ(target.m_openedLevelIndex, 0);
    }

    MainSettings untouched;
    // A record of another class is accepted as an argument but changes nothing.
    untouched.ImportValuesFromCopy(PlayerPrefsLike{});
    EXPECT_EQ(untouched.m_money, 0);
}

TEST_F(SaveServiceTest, ContainerExportPairsKeysWithValuesByIndex) {
    LoadSaveScript& service = Start();
    service.SetValue("stale", 1.0);
    // The lists are uneven in both directions. Pairing stops at the shorter one, so "c" is dropped
    // for want of a value and "two" for want of a key, leaving a=1, b=2 and x="one".
    PlayerPrefsLike record;
    record.m_intString = {"a", "b", "c"};
    record.m_intValue = {1, 2}; // "c" has no value
    record.m_strString = {"x"};
    record.m_strValue = {"one", "two"};
    record.AddToLoadSaveScript(service);
    service.FromVisibleToInternalDictPP();
    EXPECT_EQ(service.m_containerInt, (std::map<std::string, int32_t>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(service.m_containerString, (std::map<std::string, std::string>{{"x", "one"}}));
    EXPECT_TRUE(service.m_containerDouble.empty()) << "export starts from empty maps";

    // The way back walks std::map, which is sorted by key, so the lists come out in key order
    // whatever order the entries were added in.
    service.FromDictToVisiblePP();
    EXPECT_EQ(service.m_playerPrefsLike->m_intString, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(service.m_playerPrefsLike->m_intValue, (std::vector<int32_t>{1, 2}));
}

TEST(SaveServiceComponents, ScenesNameThemByTheirClassNames) {
    for (const char* name : {"LoadSaveScript", "SaveScript"}) {
        const auto made = engine::ComponentRegistry::Instance().Create(name);
        // This has to be an ASSERT, since the next line dereferences the pointer.
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->TypeName(), name);
    }
}
