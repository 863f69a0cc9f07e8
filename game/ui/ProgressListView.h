#pragma once
// The common part of the quest view and the achievements menu: a window whose scroll list
// (`container`, the list's content) holds one row per entry of a manager, and a close button.
//
// CreateEntry() adds a row from the view's row template; ClearEntries() removes every row.
// Follow() brings the rows in line with the manager's: rows are added or removed to match the
// count, and each one is drawn from its state (only changes are written, so a shown list follows
// its manager every frame at little cost). A row's collect button goes to TakeEntry(index).

#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Manager/ProgressEntryState.h"
#include "game/data/Currency.h"
#include "game/ui/BaseViewUI.h"
#include "game/ui/ProgressEntry.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace game {

class ProgressListView : public BaseViewUI {
public:
    engine::Handle<engine::RectTransform> container;
    engine::Handle<engine::Button> closeButton;
    // Woken with its scene, then hidden until shown (without raising onHide).
    bool startHidden = true;

    // A new row at the end of the list; null (logged once) when the row template is missing or
    // is not a row of this list.
    ProgressEntry* CreateEntry();
    void ClearEntries();
    std::size_t EntryCount() const { return rows_.size(); }
    ProgressEntry* EntryAt(std::size_t index) const;

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    // The row template's resource name.
    virtual std::string_view EntryTemplate() const = 0;
    // Whether the template's row is the kind this list shows.
    virtual bool IsEntryOfThisList(const ProgressEntry& row) const = 0;
    // The collect button of row `index`: true when the reward was paid.
    virtual bool TakeEntry(std::size_t index) = 0;

    void Follow(std::span<const ProgressEntryState> states, std::span<const Currency> rewards);
    void BindCloseButton();
    void HideAtStart();

private:
    bool TakeRow(const engine::Handle<ProgressEntry>& row);
    // Said once per view: the list follows its manager every frame.
    void RefuseRows(std::string_view why);

    std::vector<engine::Handle<ProgressEntry>> rows_;
    std::optional<engine::Template> entryTemplate_;
    bool templateTried_ = false;
    bool rowsRefused_ = false;
    bool closeBound_ = false;
};

} // namespace game
