// The sounds the build synthesizes: every sound the catalogue and the audio manager name exists and
// loads, and the music loops have the length of a loop.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "game/audio/AudioManager.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

// Walks the JSON recursively and keeps each string value that starts with "Sounds/", whatever
// field it stands in, so a new sound field in a record is covered without a change here. Object
// keys are not looked at, and the set folds names that several records share.
void CollectSoundNames(const nlohmann::json& value, std::set<std::string>& names) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text.starts_with("Sounds/"))
            names.insert(text);
    } else if (value.is_structured()) {
        for (const auto& item : value)
            CollectSoundNames(item, names);
    }
}

} // namespace

TEST(GeneratedSounds, EverySoundTheCatalogueAndTheManagerNameLoads) {
    std::set<std::string> names;
    const auto data = std::filesystem::path(QUARRION_ASSETS_DIR) / "Resources" / "Data";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream file(entry.path());
        // With exceptions switched off, a file that does not parse gives a discarded value, which
        // is neither string nor structured and so adds no names.
        CollectSoundNames(nlohmann::json::parse(file, nullptr, false), names);
    }
    // Without a lower bound, a walk that found nothing would let the loop below pass almost
    // untested.
    ASSERT_GT(names.size(), 30u);
    engine::Engine engine;
    engine::AudioSubsystem audio(engine, engine::AudioOutput::Null);
    // Made outside any scene, just to read the default clip names from its fields.
    const game::AudioManager defaults;
    for (const auto* ref :
         {&defaults.lobbyBackgroundMusic, &defaults.roomBackgroundMusic, &defaults.buttonClickSound,
          &defaults.buttonBattleSound, &defaults.buttonBuySound, &defaults.buttonEquipSound,
          &defaults.buttonPurchaseSound, &defaults.buttonShopSound, &defaults.buttonArsenalSound,
          &defaults.buttonSettingsSound, &defaults.hitMarker})
        names.insert(ref->name);
    for (const auto& name : names) {
        const auto clip = engine::AudioClip::Load(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->Length(), 0.02) << name;
        // Music is exempt from the 3 s limit; its length has a test of its own below.
        if (!name.starts_with("Sounds/Music/")) {
            EXPECT_LT(clip->Length(), 3.0) << name;
        }
    }
}

TEST(GeneratedSounds, MusicLoopsLastEightToSixteenSeconds) {
    engine::Engine engine;
    engine::AudioSubsystem audio(engine, engine::AudioOutput::Null);
    for (const char* name : {"Sounds/Music/Lobby", "Sounds/Music/Room"}) {
        const auto clip = engine::AudioClip::Load(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GE(clip->Length(), 8.0) << name;
        EXPECT_LE(clip->Length(), 16.0) << name;
    }
}
