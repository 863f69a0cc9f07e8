/*
 * One table pairs each constant name with the member that holds its identifier, and reading,
 * lookup and the list of names all walk that table. A new constant therefore needs a member, a
 * table row and a higher kConstantCount. The loaded object is created on first use and kept until
 * Reset().
 */
#include "game/data/GooglePlayGamesID.h"

#include "engine/core/Log.h"
#include "game/data/CatalogueResources.h"
#include "game/data/RecordLoader.h"

#include <utility>

namespace game {

namespace {

using Member = std::string GooglePlayGamesID::*;

// Rows follow the declaration order of the members, which ConstantNames() passes on to its
// callers. The text is also the field name looked up in the resource, so changing it changes what
// is read.
constexpr std::pair<std::string_view, Member> kConstants[] = {
    {"achievement_initiate", &GooglePlayGamesID::achievement_initiate},
    {"achievement_cleaner", &GooglePlayGamesID::achievement_cleaner},
    {"achievement_killer", &GooglePlayGamesID::achievement_killer},
    {"achievement_crusher", &GooglePlayGamesID::achievement_crusher},
    {"achievement_berserk", &GooglePlayGamesID::achievement_berserk},
    {"achievement_recruit", &GooglePlayGamesID::achievement_recruit},
    {"achievement_sergeant", &GooglePlayGamesID::achievement_sergeant},
    {"achievement_lieutenant", &GooglePlayGamesID::achievement_lieutenant},
    {"achievement_colonel", &GooglePlayGamesID::achievement_colonel},
    {"achievement_general", &GooglePlayGamesID::achievement_general},
    {"achievement_fighter", &GooglePlayGamesID::achievement_fighter},
    {"achievement_warrior", &GooglePlayGamesID::achievement_warrior},
    {"achievement_winner", &GooglePlayGamesID::achievement_winner},
    {"achievement_champion", &GooglePlayGamesID::achievement_champion},
    {"achievement_conqueror", &GooglePlayGamesID::achievement_conqueror},
    {"achievement_newbie", &GooglePlayGamesID::achievement_newbie},
    {"achievement_amateur", &GooglePlayGamesID::achievement_amateur},
    {"achievement_professional", &GooglePlayGamesID::achievement_professional},
    {"achievement_master", &GooglePlayGamesID::achievement_master},
    {"achievement_star", &GooglePlayGamesID::achievement_star},
    {"event_purchase_gold", &GooglePlayGamesID::event_purchase_gold},
    {"event_purchase_diamond", &GooglePlayGamesID::event_purchase_diamond},
    {"event_purchase_keys", &GooglePlayGamesID::event_purchase_keys},
    {"event_purchase_weapon", &GooglePlayGamesID::event_purchase_weapon},
    {"event_purchase_armor", &GooglePlayGamesID::event_purchase_armor},
    {"event_purchase_offer", &GooglePlayGamesID::event_purchase_offer},
    {"event_video_reward", &GooglePlayGamesID::event_video_reward},
    {"event_purchase_premium", &GooglePlayGamesID::event_purchase_premium},
    {"leaderboard_top_players", &GooglePlayGamesID::leaderboard_top_players},
};
// Stops the build when a row is added or dropped without the count. It compares numbers only: a
// name paired with the wrong member still compiles.
static_assert(std::size(kConstants) == GooglePlayGamesID::kConstantCount);

std::shared_ptr<GooglePlayGamesID>& Loaded() {
    static std::shared_ptr<GooglePlayGamesID> loaded;
    return loaded;
}

} // namespace

const GooglePlayGamesID& GooglePlayGamesID::Instance() {
    auto& loaded = Loaded();
    if (loaded == nullptr)
        loaded = Load(CatalogueResources::Current());
    return *loaded;
}

// References from Instance() and pointers from Find() on that object may dangle afterwards.
void GooglePlayGamesID::Reset() {
    Loaded().reset();
}

std::shared_ptr<GooglePlayGamesID> GooglePlayGamesID::Load(engine::Resources& resources,
                                                           std::string_view name) {
    RecordLoader loader(resources);
    auto ids = loader.Load<GooglePlayGamesID>(name);
    if (ids == nullptr) {
        engine::log::Error("data", "the game-services identifiers '{}' did not load; nothing is reported",
                           name);
        // All identifiers are empty here, yet the object exists, so callers of Instance() need no
        // null check.
        ids = std::make_shared<GooglePlayGamesID>();
    }
    return ids;
}

const std::array<std::string_view, GooglePlayGamesID::kConstantCount>& GooglePlayGamesID::ConstantNames() {
    // Filled once, on the first call. The static_assert on the table keeps the index within both
    // arrays, and the views point at string literals, so they outlive any loaded object.
    static const auto names = [] {
        std::array<std::string_view, kConstantCount> all{};
        for (std::size_t i = 0; i < kConstantCount; ++i)
            all[i] = kConstants[i].first;
        return all;
    }();
    return names;
}

// The match is exact, including case. A known constant whose identifier was not loaded gives a
// pointer to an empty string, not null, so callers have to test for both. The pointer refers into
// this object.
const std::string* GooglePlayGamesID::Find(std::string_view constantName) const {
    for (const auto& [constant, member] : kConstants)
        if (constant == constantName)
            return &(this->*member);
    return nullptr;
}

// Has() is not asked here, since every constant is expected and a missing one should be logged.
void GooglePlayGamesID::Read(RecordReader& reader) {
    for (const auto& [constant, member] : kConstants)
        reader.Field(constant, this->*member);
}

} // namespace game
