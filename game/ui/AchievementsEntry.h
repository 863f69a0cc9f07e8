#pragma once
// A row of the achievements list (template "Prefabs/UI/Quests/AchievementsEntry"): the title above
// the description, the reward, the lifetime progress and the collect button.

#include "game/ui/ProgressEntry.h"

#include <string_view>

namespace game {

class AchievementsEntry : public ProgressEntry {
public:
    ~AchievementsEntry() override;

    static constexpr std::string_view kTemplate = "Prefabs/UI/Quests/AchievementsEntry";

    engine::Handle<engine::Text> tiitleText;

    void Show(const ProgressEntryState& state) override;
    void DeclareFields(engine::FieldVisitor& v) override;
};

} // namespace game
