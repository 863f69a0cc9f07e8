#pragma once
// The switchboard: the lobby's test map and mode, how sessions start, the disconnect limits and
// the bot and aiming options. Loaded from the resource "GameSettings" on first use of Instance();
// a field the resource leaves out keeps its default (a field holding a wrong value is logged and
// keeps it too). A resource that does not load gives all defaults, logged. Main thread only.

#include "engine/core/Resources.h"
#include "game/data/EnumText.h"
#include "game/data/MapData.h"
#include "game/data/ModeData.h"

#include <cstdint>
#include <memory>
#include <optional>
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
    int32_t pingDisconnect = 500;      // milliseconds of round trip
    int32_t afkTimeDisconnect = 60;    // seconds without input
    bool IsBotsUseArmor = true;
    bool isSniperMode = false;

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
