#pragma once
// The switchboard: the lobby's test map and mode, how sessions start, the disconnect limits, the
// bot and aiming options, and the addresses the game links to (the maker's web site, whose pages
// "/privacy-policy/", "/user-agreement/" and "/support/" the settings and the consent dialog open;
// the store page with the application's identifier; the terms of the networking, analytics and
// advertising services). Loaded from the resource "GameSettings" on first use of Instance();
// a field the resource leaves out keeps its default (a field holding a wrong value is logged and
// keeps it too). A resource that does not load gives all defaults, logged. Main thread only.

#include "engine/core/Resources.h"
#include "game/data/EnumText.h"
#include "game/data/MapData.h"
#include "game/data/ModeData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class RecordReader;

class GameSettings {
public:
    // How the networking layer starts a session.
    enum class StartMode : int32_t {
        Single = 0,
        Shared = 1,
        Server = 2,
        Host = 3,
        Client = 4,
        AutoHostOrClient = 5
    };

    static constexpr std::string_view kResourceName = "GameSettings";
    static constexpr std::string_view kKind = "GameSettings";

    std::shared_ptr<MapData> testMapData;
    std::shared_ptr<ModeData> testModeData;
    std::optional<StartMode> gameMode; // none unless set
    int32_t pingDisconnect = 2;        // seconds of round trip before a match is left
    int32_t afkTimeDisconnect = 120;   // seconds without input before a match is left
    bool IsBotsUseArmor = true;
    bool isSniperMode = false;
    std::string webSiteUrl = "https://quarrion.game";
    std::string storePageUrl = "https://quarrion.game/store/app/";
    std::string applicationId = "game.quarrion.arena";
    std::string networkingTermsUrl = "https://quarrion.game/terms/networking/";
    std::string analyticsTermsUrl = "https://quarrion.game/terms/analytics/";
    std::string advertisingTermsUrl = "https://quarrion.game/terms/advertising/";

    static GameSettings& Instance();
    // Forgets the loaded settings; the next Instance() loads them again.
    static void Reset();
    static std::shared_ptr<GameSettings> Load(engine::Resources& resources,
                                              std::string_view name = kResourceName);

    void Read(RecordReader& reader);
};

template <> struct EnumText<GameSettings::StartMode> {
    static constexpr std::array<std::string_view, 6> names{"Single", "Shared", "Server",
                                                           "Host",   "Client", "AutoHostOrClient"};
};

} // namespace game
