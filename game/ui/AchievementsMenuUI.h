#pragma once
// The achievements menu (template "Prefabs/UI/Quests/AchievementsMenu"): one AchievementsEntry per
// achievement of the scene's AchievementsManager. Show() shows it, then CreateEntries(): the
// manager lists its achievements once per manager instance (reporting the reached ones) and the
// menu draws them; a reached achievement offers its reward until it is collected. While shown it
// follows the manager, so a collected reward shows at once.
//
// One per scene, reached through Instance(): the first AchievementsMenuUI the scene's
// CollectorScript knows (shown or hidden), else the first one that wakes. A second one that wakes
// writes "Destroying <name>, caused by one singleton instance" and removes its object.

#include "game/ui/CollectedViewInstance.h"
#include "game/ui/ProgressListView.h"

#include <string_view>

namespace game {

class AchievementsMenuUI : public ProgressListView {
public:
    static AchievementsMenuUI* Instance() { return CollectedViewInstance<AchievementsMenuUI>::Instance(); }
    static void SetInstance(AchievementsMenuUI* instance) {
        CollectedViewInstance<AchievementsMenuUI>::Set(instance);
    }
    // Records the collector's AchievementsMenuUI as the instance and initializes it.
    static void Init() { CollectedViewInstance<AchievementsMenuUI>::Init(); }

    void Show() override;
    void CreateEntries();

protected:
    void Initialize();
    void Awake() override;
    void LateUpdate() override;
    std::string_view EntryTemplate() const override;
    bool IsEntryOfThisList(const ProgressEntry& row) const override;
    bool TakeEntry(std::size_t index) override;

private:
    friend class CollectedViewInstance<AchievementsMenuUI>;
    void FollowManager();

    bool initialized_ = false;
};

} // namespace game
