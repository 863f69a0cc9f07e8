// Every lobby template loads whole (each component known, each reference finding its object) and
// every text it names is in the translation document.
#include "LobbyScene.h"
#include "engine/core/Log.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/ui/LoadingViewUI.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/ProfileEntry.h"

#include <functional>

namespace {

// Places the listed templates one at a time, each in a scene of its own, and gathers log lines of
// Warning or above while the template loads and runs two frames. It then walks the object tree for
// localization keys and looks them up in the loaded dictionary. The log sink is global state, so
// it has to be in place before Place and removed before the scene ends.
constexpr const char* kTemplates[] = {"MainMenu", "ProfileMenu", "SettingsMenu",         "ExitGameDialog",
                                      "MapMenu",  "LoadingView", "ConnectionFailedView", "TermOfUseDialog"};

// Depth first, parent before children. Active state is not checked, so hidden children are visited
// too.
void ForEachObject(engine::GameObject& object, const std::function<void(engine::GameObject&)>& visit) {
    visit(object);
    engine::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        ForEachObject(transform.GetChild(i)->GetGameObject(), visit);
}

TEST(LobbyTemplates, LoadWithoutProblemsAndNameOnlyTranslatedTexts) {
    for (const char* name : kTemplates) {
        SCOPED_TRACE(name);
        lobbyui::LobbyScene scene;
        std::vector<std::string> problems;
        // The sink refers to the local problems list, so it must be cleared before that list goes
        // out of scope. Each line arrives as a view and is copied into a string.
        engine::log::SetSink([&](engine::log::Level level, std::string_view, std::string_view line) {
            if (level >= engine::log::Level::Warning)
                problems.emplace_back(line);
        });
        engine::GameObject& placed = scene.Place(std::string("Prefabs/UI/Lobby/") + name);
        // Some templates are placed hidden; activating them lets warnings from running components
        // be caught as well.
        placed.SetActive(true);
        scene.driver.RunFrames(2);
        std::vector<std::string> keys;
        ForEachObject(placed, [&](engine::GameObject& object) {
            if (const auto* localized = object.GetComponent<game::LocalizedText>())
                keys.push_back(localized->LocalizationKey);
            if (const auto* row = object.GetComponent<game::ProfileEntry>())
                keys.push_back(row->prefix);
            if (const auto* loading = object.GetComponent<game::LoadingViewUI>())
                keys.insert(keys.end(), loading->hints.begin(), loading->hints.end());
        });
        engine::log::SetSink({});
        // The streamed front() is evaluated only when the check fails, so an empty list is never
        // read.
        EXPECT_TRUE(problems.empty()) << problems.front();
        const game::LocalizationDictionary* english = game::LocalizationManager::Dictionary();
        ASSERT_NE(english, nullptr);
        for (const std::string& key : keys)
            EXPECT_TRUE(english->contains(key)) << key;
    }
}

} // namespace
