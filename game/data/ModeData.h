#pragma once
// A game mode as the map menu offers it and the match plays it: its match length and the rewards
// paid by final place. Two mode records are the same mode when their types are equal.

#include "engine/core/FieldVisitor.h"
#include "game/data/EnumText.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RecordReader;

class ModeData {
public:
    // The value travels in the session property "GAME_MODE" and the name in the session name.
    enum class ModeType : int32_t {
        DeathMatch = 0,
        TeamMatch = 1,
        DuelMatch = 2,
        SurvivalMatch = 3,
        FreePlay = 4,
        FlagCapture = 5,
        BossRaid = 6,
        BattleRoyale = 7,
    };

    // Paid to the players whose final place (1-based) lies in [placeToReach.x, placeToReach.y].
    struct EndMatchReward {
        glm::ivec2 placeToReach{0, 0};
        int32_t goldRewad = 0;
        int32_t diamondReward = 0;
        int32_t expReward = 0;

        void Read(RecordReader& reader);
    };

    static constexpr std::string_view kKind = "ModeData";

    std::string title;       // localization key
    std::string description; // localization key
    ModeType type = ModeType::DeathMatch;
    engine::ResourceRef icon;
    int32_t matchTime = 0; // seconds
    bool enable = false;
    std::vector<EndMatchReward> matchRewards;
    std::vector<EndMatchReward> loserRewards;
    EndMatchReward defaultReward;

    bool IsTeammatch() const { return type == ModeType::TeamMatch; }
    // The first row of matchRewards covering myPlace, else defaultReward.
    const EndMatchReward& GetEndMatchRewardData(int myPlace) const;
    // The same over loserRewards.
    const EndMatchReward& GetEndMatchLoserRewardData(int myPlace) const;
    bool Equals(const ModeData& other) const { return type == other.type; }
    bool Equals(const ModeData* other) const { return other != nullptr && Equals(*other); }

    void Read(RecordReader& reader);

private:
    const EndMatchReward& FindReward(const std::vector<EndMatchReward>& rows, int myPlace) const;
};

template <> struct EnumText<ModeData::ModeType> {
    static constexpr std::array<std::string_view, 8> names{"DeathMatch",    "TeamMatch",   "DuelMatch",
                                                           "SurvivalMatch", "FreePlay",    "FlagCapture",
                                                           "BossRaid",      "BattleRoyale"};
};

} // namespace game
