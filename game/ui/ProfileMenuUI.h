#pragma once
// The statistics page: 11 ProfileEntry rows showing, in order, the wins in deathmatch, team match,
// duel, survival, boss raid, siege, battle royale and capture the flag, then kills, deaths and
// score (the profile's counters). The scene binder finds it as the object "ProfileMenuUI" under the
// root "Canvas" (Instance()).
//
// Initialize() (once) connects row k's notification to a refresh of row k with its counter, and
// the close button to Hide(). Show() shows the page, then UpdateEntries(): every row's notification
// in list order. A page with fewer than 11 rows is a scene error: it is logged and the rows there
// are still filled. Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseViewUI.h"
#include "game/ui/ProfileEntry.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace game {

class ProfileMenuUI : public BaseViewUI {
public:
    static constexpr std::string_view kObjectName = "ProfileMenuUI";
    static constexpr std::string_view kRootName = "Canvas";
    static constexpr std::size_t kEntryCount = 11;

    std::vector<engine::Handle<ProfileEntry>> entries;
    engine::Handle<engine::Button> closeButton;

    // The scene's page, bound through the collector (and initialized) on first use; null when the
    // scene has none.
    static ProfileMenuUI* Instance();

    void Initialize();
    void UpdateEntries();
    void Show() override;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "ProfileMenuUI"; }

protected:
    void Awake() override { Initialize(); }

private:
    bool initialized_ = false;
    static inline engine::Handle<ProfileMenuUI> s_instance;
};

} // namespace game
