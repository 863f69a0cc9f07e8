#pragma once
// The identifiers that the game-services console issued for this game's achievements, events and
// leaderboard, by their constant names. The values are configuration, read from the resource
// "GooglePlayGamesID" (an object from each constant name to its identifier) on first use of
// Instance(); a constant the resource lacks is logged and stays empty. Main thread only.

#include "engine/core/Resources.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class RecordReader;

class GooglePlayGamesID {
public:
    static constexpr std::string_view kResourceName = "GooglePlayGamesID";
    static constexpr std::string_view kKind = "GooglePlayGamesID";
    static constexpr std::size_t kConstantCount = 29;

    std::string achievement_initiate;
    std::string achievement_cleaner;
    std::string achievement_killer;
    std::string achievement_crusher;
    std::string achievement_berserk;
    std::string achievement_recruit;
    std::string achievement_sergeant;
    std::string achievement_lieutenant;
    std::string achievement_colonel;
    std::string achievement_general;
    std::string achievement_fighter;
    std::string achievement_warrior;
    std::string achievement_winner;
    std::string achievement_champion;
    std::string achievement_conqueror;
    std::string achievement_newbie;
    std::string achievement_amateur;
    std::string achievement_professional;
    std::string achievement_master;
    std::string achievement_star;
    std::string event_purchase_gold;
    std::string event_purchase_diamond;
    std::string event_purchase_keys;
    std::string event_purchase_weapon;
    std::string event_purchase_armor;
    std::string event_purchase_offer;
    std::string event_video_reward;
    std::string event_purchase_premium;
    std::string leaderboard_top_players;

    static const GooglePlayGamesID& Instance();
    static void Reset();
    static std::shared_ptr<GooglePlayGamesID> Load(engine::Resources& resources,
                                                   std::string_view name = kResourceName);

    // The constant names, in declaration order.
    static const std::array<std::string_view, kConstantCount>& ConstantNames();
    // The identifier of the constant so named, or null for a name that is not a constant.
    const std::string* Find(std::string_view constantName) const;

    void Read(RecordReader& reader);
};

} // namespace game
