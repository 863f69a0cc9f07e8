/*
 * Keeps a list of row objects matched to a manager's states. Follow() drops dead rows, trims or
 * creates rows until the counts agree, then runs Init() and Show() on each. Row i always shows
 * state i at that point, so a click is turned back into an index and passed to TakeEntry(). Row
 * objects belong to the scene; rows_ holds just handles to them.
 */
#include "game/ui/ProgressListView.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

ProgressEntry* ProgressListView::CreateEntry() {
    if (!templateTried_) {
        // Set before loading, so a failed load is not repeated each time Follow() asks for a row.
        templateTried_ = true;
        entryTemplate_ = engine::Template::Load(EntryTemplate());
    }
    engine::RectTransform* parent = container.Get();
    if (!entryTemplate_ || parent == nullptr) {
        RefuseRows("no row template or no list to put rows in");
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(*entryTemplate_, &parent->GetTransform()).Get();
    ProgressEntry* row = object != nullptr ? object->GetComponent<ProgressEntry>() : nullptr;
    if (row == nullptr || !IsEntryOfThisList(*row)) {
        if (object != nullptr) {
            // Destruction is deferred to the end of the frame, so the unwanted object is switched
            // off now to keep it out of the list.
            object->SetActive(false);
            engine::Destroy(*object);
        }
        // Dropping the template makes later calls stop at the check above instead of creating and
        // destroying an object every frame.
        entryTemplate_.reset();
        RefuseRows("the row template has no row of this list at its root");
        return nullptr;
    }
    const engine::Handle<ProgressListView> self = GetHandleAs<ProgressListView>();
    const engine::Handle<ProgressEntry> handle = row->GetHandleAs<ProgressEntry>();
    // The row's handle is captured, not its index, because positions shift when rows are removed.
    // TakeRow() finds the index at click time: if the first of three rows goes, the old second row
    // is then found at 0.
    row->onTake = [self, handle] {
        ProgressListView* view = self.Get();
        return view != nullptr && view->TakeRow(handle);
    };
    rows_.push_back(handle);
    return row;
}

void ProgressListView::RefuseRows(std::string_view why) {
    if (rowsRefused_)
        return;
    rowsRefused_ = true;
    engine::log::Warning("ui", "{}: {} (\"{}\"); the list stays empty", GetGameObject().GetName(), why,
                         EntryTemplate());
}

void ProgressListView::ClearEntries() {
    for (const auto& handle : rows_)
        if (ProgressEntry* row = handle.Get()) {
            // Out of the layout at once; gone at the end of the frame.
            row->GetGameObject().SetActive(false);
            engine::Destroy(row->GetGameObject());
        }
    rows_.clear();
}

bool ProgressListView::TakeRow(const engine::Handle<ProgressEntry>& row) {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] == row)
            return TakeEntry(i);
    return false;
}

ProgressEntry* ProgressListView::EntryAt(std::size_t index) const {
    return index < rows_.size() ? rows_[index].Get() : nullptr;
}

void ProgressListView::Follow(std::span<const ProgressEntryState> states, std::span<const Currency> rewards) {
    // Rows destroyed elsewhere must go first; the drawing loop below uses each row without a null
    // check.
    std::erase_if(rows_, [](const auto& handle) { return handle.Get() == nullptr; });
    // Surplus rows leave from the end: with five rows and three states, the last two go and the
    // first three are reused.
    while (rows_.size() > states.size()) {
        if (ProgressEntry* row = rows_.back().Get()) {
            row->GetGameObject().SetActive(false);
            engine::Destroy(row->GetGameObject());
        }
        rows_.pop_back();
    }
    while (rows_.size() < states.size())
        if (CreateEntry() == nullptr)
            break;
    // Running to the row count also covers creation that stopped early, and the trimming above
    // keeps i within states.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        ProgressEntry* row = rows_[i].Get();
        const ProgressEntryState& state = states[i];
        // With four states and three rewards, the last row gets a Currency of its own iconType and
        // 0. Show() follows Init() so that the button state in the manager's data has the last
        // word.
        row->Init(i < rewards.size() ? rewards[i] : Currency{state.iconType, 0}, state.toggle);
        row->Show(state);
    }
}

void ProgressListView::BindCloseButton() {
    if (closeBound_)
        return;
    if (engine::Button* button = closeButton.Get()) {
        // Marked only when a button exists, so a call made before closeButton is set does not
        // block a later one.
        closeBound_ = true;
        const engine::Handle<ProgressListView> self = GetHandleAs<ProgressListView>();
        button->onClick.AddListener([self] {
            if (ProgressListView* view = self.Get())
                view->Hide();
        });
    }
}

void ProgressListView::HideAtStart() {
    if (startHidden)
        GetGameObject().SetActive(false);
}

void ProgressListView::DeclareFields(engine::FieldVisitor& v) {
    v.Field("container", container);
    v.Field("closeButton", closeButton);
    v.Field("startHidden", startHidden);
}

} // namespace game
