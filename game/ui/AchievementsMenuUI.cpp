/*
 * Draws the manager's achievements as rows and passes a collected row back to it. Show has the
 * manager create its entries, then FollowManager hands those entries and their rewards to the base
 * list; LateUpdate repeats this to pick up later changes. Awake claims the single instance before
 * any other setup.
 */
#include "game/ui/AchievementsMenuUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Scripts/Manager/AchievementsManager.h"
#include "game/ui/AchievementsEntry.h"

#include <vector>

namespace game {

QUARRION_REGISTER_COMPONENT(AchievementsMenuUI)

void AchievementsMenuUI::Initialize() {
    // Init() can run this before Awake does, so the flag keeps the close button from being bound
    // twice.
    if (initialized_)
        return;
    initialized_ = true;
    BindCloseButton();
}

void AchievementsMenuUI::Awake() {
    // A refused duplicate is already being destroyed, so it must leave before binding or hiding
    // anything.
    if (!CollectedViewInstance<AchievementsMenuUI>::Claim(*this))
        return;
    Initialize();
    HideAtStart();
}

void AchievementsMenuUI::Show() {
    ProgressListView::Show();
    CreateEntries();
}

void AchievementsMenuUI::CreateEntries() {
    AchievementsManager* manager = AchievementsManager::Instance();
    if (manager == nullptr) {
        engine::log::Warning("ui", "{}: no achievements manager in the scene; the list stays empty",
                             GetGameObject().GetName());
        return;
    }
    manager->CreateEntries();
    FollowManager();
}

void AchievementsMenuUI::LateUpdate() {
    FollowManager();
}

void AchievementsMenuUI::FollowManager() {
    AchievementsManager* manager = AchievementsManager::Existing();
    // Until the manager has created its entries, the rows are left as they are.
    if (manager == nullptr || !manager->IsCreated)
        return;
    std::vector<Currency> rewards;
    rewards.reserve(manager->dataList.size());
    for (const AchievementsManager::Data& data : manager->dataList)
        rewards.push_back(data.reward);
    Follow(manager->Entries(), rewards);
}

bool AchievementsMenuUI::TakeEntry(std::size_t index) {
    AchievementsManager* manager = AchievementsManager::Existing();
    // With 5 entries, index 5 is refused; an entry that is not interactable is refused too, so its
    // reward cannot be taken.
    if (manager == nullptr || index >= manager->Entries().size() || !manager->Entries()[index].interactable)
        return false;
    manager->ClickEntry(index);
    FollowManager();
    // Read after the click, so the result reflects what the manager did with the entry, not merely
    // that it was clicked.
    return manager->Entries()[index].toggle;
}

std::string_view AchievementsMenuUI::EntryTemplate() const {
    return AchievementsEntry::kTemplate;
}

bool AchievementsMenuUI::IsEntryOfThisList(const ProgressEntry& row) const {
    return dynamic_cast<const AchievementsEntry*>(&row) != nullptr;
}

} // namespace game
