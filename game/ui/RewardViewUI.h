#pragma once
// The lobby's rewards view: the daily reward chain and the timed rewards of the day, each a list
// of RewardEntry rows drawn from the rows of DailyRewardManager and TimeRewardManager.
//
// The scene's collector finds it as the object "Rewards" under the root "Canvas" (Instance()).
// Initialize() (once; when it is first found or wakes) removes every row placed in both lists and
// connects openButton to Show() and closeButton to Hide(). Showing the view asks both managers to
// build their rows (CreateEntries) and draws them; while shown, every frame draws the rows again,
// so rows that unlock, are taken or start a new day's cycle show at once. A row's button is the
// manager's row button.
//
// CreateDailyEntry() and CreateTimeEntry() place a new row (the template entryPrefab) in their list
// and return it; ClearTimeEntry() removes every timed row. The view is the template
// "Prefabs/UI/Rewards/RewardView". Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Manager/RewardEntryState.h"
#include "game/ui/BaseViewUI.h"
#include "game/ui/RewardEntry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RewardViewUI : public BaseViewUI {
public:
    static constexpr std::string_view kObjectName = "Rewards";
    static constexpr std::string_view kRootName = "Canvas";
    static constexpr std::string_view kEntryPrefab = "Prefabs/UI/Rewards/RewardEntry";

    engine::Handle<engine::Button> openButton;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::RectTransform> dailyContent;
    engine::Handle<engine::RectTransform> timeContent;
    engine::ResourceRef entryPrefab{std::string(kEntryPrefab)};

    // The scene's view, bound through the collector (and initialized) on first use; null when the
    // scene has none.
    static RewardViewUI* Instance();

    void Initialize();
    RewardEntry* CreateDailyEntry();
    RewardEntry* CreateTimeEntry();
    void ClearTimeEntry();
    void ClearDailyEntry();

    // Draws both lists from the managers' rows now.
    void Refresh();

    const std::vector<engine::Handle<RewardEntry>>& DailyEntries() const { return dailyEntries_; }
    const std::vector<engine::Handle<RewardEntry>>& TimeEntries() const { return timeEntries_; }

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "RewardViewUI"; }

protected:
    void Awake() override;
    void Update() override;

private:
    RewardEntry* CreateEntry(engine::RectTransform* content, std::vector<engine::Handle<RewardEntry>>& list);
    static void RemoveRows(engine::RectTransform* content);
    static void Clear(std::vector<engine::Handle<RewardEntry>>& list);
    void BuildLists();
    // Matches the rows to the states (recreating them when the count differs) and draws them;
    // a row's button presses the manager's row through click(index).
    void Draw(const std::vector<RewardEntryState>& states, std::vector<engine::Handle<RewardEntry>>& rows,
              bool daily);
    void Press(bool daily, std::size_t index);

    bool initialized_ = false;
    std::optional<engine::Template> entryTemplate_;
    std::string missingTemplate_;
    std::vector<engine::Handle<RewardEntry>> dailyEntries_;
    std::vector<engine::Handle<RewardEntry>> timeEntries_;
    static inline engine::Handle<RewardViewUI> s_instance;
};

} // namespace game
