/*
 * Mirrors the scene's QuestManager in a list of progress rows. Showing the view has the manager
 * build its entries, and each LateUpdate then passes the manager's entries and rewards to Follow,
 * so the quest state stays with the manager. TakeEntry sends a collected row to the manager's
 * ClickEntry and redraws at once.
 */
#include "game/ui/QuestViewUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Scripts/Manager/QuestManager.h"
#include "game/ui/QuestEntry.h"

#include <vector>

namespace game {

QUARRION_REGISTER_COMPONENT(QuestViewUI)

void QuestViewUI::Initialize() {
    if (initialized_)
        return;
    initialized_ = true;
    BindCloseButton();
    if (engine::Button* button = openButton.Get())
        SetOpenButton(*button);
}

void QuestViewUI::SetOpenButton(engine::Button& button) {
    // The old button is unhooked first, so setting the same button twice does not leave two
    // listeners on it.
    if (engine::Button* previous = boundOpenButton_.Get(); previous != nullptr && openListener_)
        previous->onClick.RemoveListener(*openListener_);
    openButton = button.GetHandleAs<engine::Button>();
    // Kept apart from the public openButton, which can be reassigned, so the listener is later
    // removed from the button it was added to.
    boundOpenButton_ = openButton;
    const engine::Handle<QuestViewUI> self = GetHandleAs<QuestViewUI>();
    openListener_ = button.onClick.AddListener([self] {
        if (QuestViewUI* view = self.Get())
            view->Show();
    });
}

void QuestViewUI::Awake() {
    // A view that fails the claim is neither wired nor hidden here.
    if (!CollectedViewInstance<QuestViewUI>::Claim(*this))
        return;
    Initialize();
    HideAtStart();
}

void QuestViewUI::Show() {
    ProgressListView::Show();
    CreateEntries();
}

void QuestViewUI::CreateEntries() {
    QuestManager* manager = QuestManager::Instance();
    if (manager == nullptr) {
        engine::log::Warning("ui", "{}: no quest manager in the scene; the list stays empty",
                             GetGameObject().GetName());
        return;
    }
    manager->CreateEntries();
    FollowManager();
}

void QuestViewUI::LateUpdate() {
    FollowManager();
}

void QuestViewUI::FollowManager() {
    QuestManager* manager = QuestManager::Existing();
    // Until the manager has created its entries, the rows stay as they are.
    if (manager == nullptr || !manager->IsCreated())
        return;
    std::vector<Currency> rewards;
    rewards.reserve(manager->dataList.size());
    for (const QuestManager::Data& data : manager->dataList)
        rewards.push_back(data.reward);
    Follow(manager->Entries(), rewards);
}

bool QuestViewUI::TakeEntry(std::size_t index) {
    QuestManager* manager = QuestManager::Existing();
    if (manager == nullptr || index >= manager->Entries().size() || !manager->Entries()[index].interactable)
        return false;
    manager->ClickEntry(index);
    FollowManager();
    // The result is the entry's toggle after the click, not the mere fact that ClickEntry ran.
    return manager->Entries()[index].toggle;
}

std::string_view QuestViewUI::EntryTemplate() const {
    return QuestEntry::kTemplate;
}

bool QuestViewUI::IsEntryOfThisList(const ProgressEntry& row) const {
    return dynamic_cast<const QuestEntry*>(&row) != nullptr;
}

void QuestViewUI::DeclareFields(engine::FieldVisitor& v) {
    ProgressListView::DeclareFields(v);
    v.Field("openButton", openButton);
}

} // namespace game
