/*
 * Keeps two lists of rows, daily and timed, in step with the entries of DailyRewardManager and
 * TimeRewardManager. Showing the view has both managers build their entries; after that every
 * Update redraws the rows through Refresh and Draw. A press goes to the matching manager's
 * ClickEntry and is followed by a refresh. The managers hold the state, and a row is tied to its
 * entry by index alone.
 */
#include "game/ui/RewardViewUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Manager/DailyRewardManager.h"
#include "game/Scripts/Manager/TimeRewardManager.h"
#include "game/binding/CollectorScript.h"

namespace game {

QUARRION_REGISTER_COMPONENT(RewardViewUI)

void RewardViewUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("openButton", openButton);
    visitor.Field("closeButton", closeButton);
    visitor.Field("dailyContent", dailyContent);
    visitor.Field("timeContent", timeContent);
    visitor.Field("entryPrefab", entryPrefab);
}

RewardViewUI* RewardViewUI::Instance() {
    RewardViewUI* view = s_instance.Get();
    // A view that is being destroyed counts as missing, so the collector is asked to find one
    // again.
    if (view == nullptr || view->IsDestroying()) {
        CollectorScript* collector = CollectorScript::Instance();
        if (collector == nullptr)
            return nullptr;
        collector->InitPropertyWhereRootIs(s_instance, kObjectName, kRootName, true);
        view = s_instance.Get();
        if (view == nullptr)
            return nullptr;
    }
    // The view may be reached here before its own Awake, so it is initialized now; a repeated call
    // returns at once.
    view->Initialize();
    return view;
}

void RewardViewUI::Awake() {
    Initialize();
}

void RewardViewUI::Initialize() {
    if (initialized_)
        return;
    initialized_ = true;
    // Rows already lying in the lists are not tracked in dailyEntries_ or timeEntries_, so Clear
    // would miss them. They are removed as children of the content before any row is made.
    RemoveRows(dailyContent.Get());
    RemoveRows(timeContent.Get());
    dailyEntries_.clear();
    timeEntries_.clear();
    const engine::Handle<RewardViewUI> self = GetHandleAs<RewardViewUI>();
    if (engine::Button* open = openButton.Get())
        open->onClick.AddListener([self] {
            if (RewardViewUI* view = self.Get())
                view->Show();
        });
    if (engine::Button* close = closeButton.Get())
        close->onClick.AddListener([self] {
            if (RewardViewUI* view = self.Get())
                view->Hide();
        });
    // Tied to the show event and not to the open button, so the lists are built whichever way that
    // event is raised.
    onShow.AddListener([this] { BuildLists(); });
}

void RewardViewUI::RemoveRows(engine::RectTransform* content) {
    if (content == nullptr)
        return;
    engine::Transform& parent = content->GetTransform();
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        engine::GameObject& row = parent.GetChild(i)->GetGameObject();
        row.SetActive(false); // out of the layout and the picture from now on
        engine::Destroy(row);
    }
}

// Unlike RemoveRows, this removes only the rows tracked in the list and leaves other children of
// the content alone.
void RewardViewUI::Clear(std::vector<engine::Handle<RewardEntry>>& list) {
    for (const engine::Handle<RewardEntry>& entry : list)
        if (RewardEntry* row = entry.Get()) {
            row->GetGameObject().SetActive(false);
            engine::Destroy(row->GetGameObject());
        }
    list.clear();
}

RewardEntry* RewardViewUI::CreateEntry(engine::RectTransform* content,
                                       std::vector<engine::Handle<RewardEntry>>& list) {
    if (content == nullptr) {
        engine::log::Warning("RewardViewUI", "CreateEntry() the view has no list to put the entry in");
        return nullptr;
    }
    if (!entryTemplate_ || entryTemplate_->Name() != entryPrefab.name) {
        // Draw tries again on each frame while rows are missing, so a name that failed to load is
        // remembered and not loaded over and over. Putting another name in entryPrefab allows a
        // new attempt.
        if (missingTemplate_ == entryPrefab.name)
            return nullptr; // told once already
        entryTemplate_ = engine::Template::Load(entryPrefab.name);
        if (!entryTemplate_) {
            missingTemplate_ = entryPrefab.name;
            return nullptr;
        }
    }
    engine::GameObject* object = engine::Instantiate(*entryTemplate_, &content->GetTransform()).Get();
    RewardEntry* entry = object != nullptr ? object->GetComponent<RewardEntry>() : nullptr;
    if (entry == nullptr) {
        engine::log::Warning("RewardViewUI", "CreateEntry() the template {} has no RewardEntry",
                             entryPrefab.name);
        if (object != nullptr)
            engine::Destroy(*object);
        return nullptr;
    }
    // Only a complete row is tracked, so the list's size can be compared with the number of
    // states.
    list.push_back(entry->GetHandleAs<RewardEntry>());
    return entry;
}

RewardEntry* RewardViewUI::CreateDailyEntry() {
    return CreateEntry(dailyContent.Get(), dailyEntries_);
}

RewardEntry* RewardViewUI::CreateTimeEntry() {
    return CreateEntry(timeContent.Get(), timeEntries_);
}

void RewardViewUI::ClearTimeEntry() {
    Clear(timeEntries_);
}

void RewardViewUI::ClearDailyEntry() {
    Clear(dailyEntries_);
}

void RewardViewUI::BuildLists() {
    if (DailyRewardManager* daily = DailyRewardManager::Instance())
        daily->CreateEntries();
    if (TimeRewardManager* timed = TimeRewardManager::Instance())
        timed->CreateEntries();
    // Runs after both managers have built their entries, so the rows are drawn in this call and
    // not a frame later.
    Refresh();
}

void RewardViewUI::Update() {
    Refresh();
}

void RewardViewUI::Refresh() {
    // A manager that does not exist is drawn as an empty list, which clears its rows instead of
    // leaving old ones up.
    static const std::vector<RewardEntryState> kNone;
    const DailyRewardManager* daily = DailyRewardManager::Existing();
    const TimeRewardManager* timed = TimeRewardManager::Existing();
    Draw(daily != nullptr ? daily->Entries() : kNone, dailyEntries_, true);
    Draw(timed != nullptr ? timed->Entries() : kNone, timeEntries_, false);
}

void RewardViewUI::Draw(const std::vector<RewardEntryState>& states,
                        std::vector<engine::Handle<RewardEntry>>& rows, bool daily) {
    // Rows destroyed elsewhere are dropped first. The lower count then leads to a rebuild below,
    // and the last loop can use the handles without a null check.
    std::erase_if(rows, [](const engine::Handle<RewardEntry>& row) { return !row || row->IsDestroying(); });
    // With 7 states and 6 live rows, the 6 are cleared and 7 new ones made. When the counts match,
    // the rows are kept and only their contents are drawn again.
    if (rows.size() != states.size()) {
        daily ? ClearDailyEntry() : ClearTimeEntry();
        for (std::size_t i = 0; i < states.size(); ++i) {
            RewardEntry* row = daily ? CreateDailyEntry() : CreateTimeEntry();
            if (row == nullptr)
                break;
            const engine::Handle<RewardViewUI> self = GetHandleAs<RewardViewUI>();
            // The action stores the row's index, not its state. That index stays right because a
            // change in the count rebuilds the whole list.
            row->SetGetAction([self, daily, i] {
                if (RewardViewUI* view = self.Get())
                    view->Press(daily, i);
            });
        }
    }
    // Both sizes are checked because a failed CreateEntry leaves fewer rows than states.
    for (std::size_t i = 0; i < rows.size() && i < states.size(); ++i)
        rows[i]->Show(states[i]);
}

void RewardViewUI::Press(bool daily, std::size_t index) {
    if (daily) {
        if (DailyRewardManager* manager = DailyRewardManager::Existing())
            manager->ClickEntry(index);
    } else if (TimeRewardManager* manager = TimeRewardManager::Existing()) {
        manager->ClickEntry(index);
    }
    // Draws the result of the click now instead of waiting for the next Update.
    Refresh();
}

} // namespace game
