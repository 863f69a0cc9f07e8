#pragma once
// A row of the daily quest list (template "Prefabs/UI/Quests/QuestEntry"): the quest's text, its
// reward, "done today/goal" over the progress bar, and the collect button.

#include "game/ui/ProgressEntry.h"

#include <string_view>

namespace game {

class QuestEntry : public ProgressEntry {
public:
    ~QuestEntry() override;

    static constexpr std::string_view kTemplate = "Prefabs/UI/Quests/QuestEntry";
};

} // namespace game
