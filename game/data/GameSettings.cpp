/*
 * Builds the settings by laying the resource's fields over the defaults that the members already
 * hold. Instance() loads through Load() once and keeps the result in a holder that Reset()
 * empties. Load() never returns null, which lets Instance() dereference it unchecked.
 */
#include "game/data/GameSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "game/data/CatalogueResources.h"
#include "game/data/RecordLoader.h"

#include <string>
#include <utility>

namespace game {

namespace {

// A text field that must pass `valid`; a wrong one is logged and the default kept.
void ReadChecked(RecordReader& reader, std::string_view name, std::string& out,
                 bool (*valid)(std::string_view), std::string_view expected) {
    if (!reader.Has(name))
        return;
    // Read into a copy, so that a rejected text never reaches the setting itself.
    std::string value = out;
    reader.Field(name, value);
    if (valid(value))
        out = std::move(value);
    else
        reader.Problem(name, expected);
}

// Plain ASCII only, with digits counted among the letters: "game.quarrion.arena" passes, "my app"
// fails at the space, and an empty text fails.
bool IsApplicationId(std::string_view id) {
    if (id.empty() || id.size() > 200)
        return false;
    for (const char c : id) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '.' && c != '_' && c != '-')
            return false;
    }
    return true;
}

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

// A reference taken from Instance() earlier may dangle after this, so fetch it again.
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
    // Checked only when both are set; a mismatch is just warned about and both values stay.
    if (settings->testMapData != nullptr && settings->testModeData != nullptr &&
        !settings->testMapData->HasMode(*settings->testModeData))
        engine::log::Warning("data", "{}: the test map does not offer the test mode", name);
    return settings;
}

// Has() is asked first because these fields are optional: a field that is simply left out should
// keep its default without being reported as a problem.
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
    // The five addresses share one check, and each stands alone: a rejected one keeps its default
    // while the others are still taken.
    for (const auto& [name, address] : {std::pair<std::string_view, std::string*>{"webSiteUrl", &webSiteUrl},
                                        {"storePageUrl", &storePageUrl},
                                        {"networkingTermsUrl", &networkingTermsUrl},
                                        {"analyticsTermsUrl", &analyticsTermsUrl},
                                        {"advertisingTermsUrl", &advertisingTermsUrl}})
        ReadChecked(reader, name, *address, engine::LinkOpener::IsSafeAddress,
                    "should be an http(s) address");
    ReadChecked(reader, "applicationId", applicationId, IsApplicationId,
                "should be letters, digits, '.', '_' or '-' (at most 200)");
}

} // namespace game
