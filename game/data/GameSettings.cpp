#include "game/data/GameSettings.h"

#include "engine/core/Log.h"
#include "game/data/CatalogueResources.h"
#include "game/data/RecordLoader.h"

namespace game {

namespace {

std::shared_ptr<GameSettings>& Loaded() {
    static std::shared_ptr<GameSettings> loaded;
    return loaded;
}

} // namespace

GameSettings& GameSettings::Instance() {
    auto& loaded = Loaded();
    if (loaded == nullptr)
        loaded = Load(CatalogueResources::Current());
    return *loaded;
}

void GameSettings::Reset() {
    Loaded().reset();
}

std::shared_ptr<GameSettings> GameSettings::Load(engine::Resources& resources, std::string_view name) {
    RecordLoader loader(resources);
    auto settings = loader.Load<GameSettings>(name);
    if (settings == nullptr) {
        engine::log::Error("data", "the settings '{}' did not load; defaults are used", name);
        settings = std::make_shared<GameSettings>();
    }
    if (settings->testMapData != nullptr && settings->testModeData != nullptr &&
        !settings->testMapData->HasMode(*settings->testModeData))
        engine::log::Warning("data", "{}: the test map does not offer the test mode", name);
    return settings;
}

void GameSettings::Read(RecordReader& reader) {
    if (reader.Has("testMapData"))
        reader.Reference("testMapData", testMapData);
    if (reader.Has("testModeData"))
        reader.Reference("testModeData", testModeData);
    if (reader.Has("gameMode"))
        reader.Field("gameMode", gameMode);
    if (reader.Has("pingDisconnect"))
        reader.Field("pingDisconnect", pingDisconnect);
    if (reader.Has("afkTimeDisconnect"))
        reader.Field("afkTimeDisconnect", afkTimeDisconnect);
    if (reader.Has("IsBotsUseArmor"))
        reader.Field("IsBotsUseArmor", IsBotsUseArmor);
    if (reader.Has("isSniperMode"))
        reader.Field("isSniperMode", isSniperMode);
}

} // namespace game
