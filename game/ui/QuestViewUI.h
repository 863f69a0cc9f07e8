#pragma once
// The lobby's daily quest view (template "Prefabs/UI/Quests/QuestView"): one QuestEntry per quest
// of the scene's QuestManager. It wakes with its scene and hides until its open button (in the
// lobby) shows it; showing it asks the
// manager to build the day's rows (once per cycle) and draws them. While shown it follows the
// manager, so the next day's reset and every collected reward appear at once.
//
// One per scene, reached through Instance(): the first QuestViewUI the scene's CollectorScript
// knows (shown or hidden), else the first one that wakes. A second one that wakes writes
// "Destroying <name>, caused by one singleton instance" and removes its object.

#include "engine/ui/Button.h"
#include "game/ui/CollectedViewInstance.h"
#include "game/ui/ProgressListView.h"

#include <optional>
#include <string_view>

namespace game {

class QuestManager;

class QuestViewUI : public ProgressListView {
public:
    engine::Handle<engine::Button> openButton;

    static QuestViewUI* Instance() { return CollectedViewInstance<QuestViewUI>::Instance(); }
    static void SetInstance(QuestViewUI* instance) { CollectedViewInstance<QuestViewUI>::Set(instance); }
    // Records the collector's QuestViewUI as the instance and initializes it.
    static void Init() { CollectedViewInstance<QuestViewUI>::Init(); }

    // The lobby's button that shows the view (the openButton field is bound when the view wakes).
    void SetOpenButton(engine::Button& button);
    void Show() override;
    // The manager builds the cycle's rows (once per cycle); the view draws them.
    void CreateEntries();

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void Initialize();
    void Awake() override;
    void LateUpdate() override;
    std::string_view EntryTemplate() const override;
    bool IsEntryOfThisList(const ProgressEntry& row) const override;
    bool TakeEntry(std::size_t index) override;

private:
    friend class CollectedViewInstance<QuestViewUI>;
    void FollowManager();

    bool initialized_ = false;
    engine::Handle<engine::Button> boundOpenButton_;
    std::optional<engine::UiEvent<>::ListenerId> openListener_;
};

} // namespace game
