/*
 * Fills a list of statistics rows from PlayerManager's counters. Initialize() gives each row's
 * event a listener that reads one counter and writes it to the row, and UpdateEntries() fires
 * those events. Values are therefore read at refresh time, not when the rows are wired.
 * Instance(), Awake() and Show() all call Initialize(), and whichever comes first does the work.
 */
#include "game/ui/ProfileMenuUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/binding/CollectorScript.h"

#include <array>
#include <cstdint>

namespace game {

QUARRION_REGISTER_COMPONENT(ProfileMenuUI)

namespace {

using Counter = int32_t (*)();
// Position is the link between counter and row, so reordering either list mislabels the numbers.
// Too few initialisers would still compile and leave null pointers that a refresh would call.
constexpr std::array<Counter, ProfileMenuUI::kEntryCount> kCounters{
    &PlayerManager::GetDeathmatchWins,   &PlayerManager::GetTeammatchWins,   &PlayerManager::GetDuelWins,
    &PlayerManager::GetSurvivalWins,     &PlayerManager::GetBossWins,        &PlayerManager::GetSiegeWins,
    &PlayerManager::GetBattleRoyaleWins, &PlayerManager::GetCaptureFlagWins, &PlayerManager::GetKillsCount,
    &PlayerManager::GetDeathsCount,      &PlayerManager::GetScoresCount};

} // namespace

void ProfileMenuUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("entries", entries);
    visitor.Field("closeButton", closeButton);
}

ProfileMenuUI* ProfileMenuUI::Instance() {
    ProfileMenuUI* page = s_instance.Get();
    if (page == nullptr || page->IsDestroying()) {
        CollectorScript* collector = CollectorScript::Instance();
        if (collector == nullptr)
            return nullptr;
        // The collector writes its result into s_instance itself, which is why the handle is read
        // again below.
        collector->InitPropertyWhereRootIs(s_instance, kObjectName, kRootName, true);
        page = s_instance.Get();
        if (page == nullptr)
            return nullptr;
    }
    page->Initialize();
    return page;
}

void ProfileMenuUI::Initialize() {
    if (initialized_)
        return;
    initialized_ = true;
    if (entries.size() < kEntryCount)
        engine::log::Error("ProfileMenuUI",
                           "Initialize() the page has {} rows, not {}: the others are not shown",
                           entries.size(), kEntryCount);
    // Both limits matter: a short page must not be read past its end, and rows beyond kEntryCount
    // have no counter.
    for (std::size_t k = 0; k < entries.size() && k < kEntryCount; ++k) {
        ProfileEntry* entry = entries[k].Get();
        // A missing row keeps its index, so if row 3 is empty, row 4 still gets counter 4.
        if (entry == nullptr)
            continue;
        const engine::Handle<ProfileEntry> row = entry->GetHandleAs<ProfileEntry>();
        const Counter counter = kCounters[k];
        entry->OnActionEvent().AddListener([row, counter] {
            if (ProfileEntry* live = row.Get())
                live->UpdateText(counter());
        });
    }
    const engine::Handle<ProfileMenuUI> self = GetHandleAs<ProfileMenuUI>();
    if (engine::Button* close = closeButton.Get())
        close->onClick.AddListener([self] {
            if (ProfileMenuUI* page = self.Get())
                page->Hide();
        });
    SetEnabled(true);
}

void ProfileMenuUI::Show() {
    BaseViewUI::Show();
    // Has to come before UpdateEntries(): until the rows are wired, their events have no listener
    // from this page and the labels would stay unchanged.
    Initialize();
    UpdateEntries();
}

void ProfileMenuUI::UpdateEntries() {
    for (const engine::Handle<ProfileEntry>& handle : entries)
        if (ProfileEntry* entry = handle.Get())
            entry->OnActionEvent().Invoke();
}

} // namespace game
