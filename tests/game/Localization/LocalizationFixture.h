/*
 * Points the static localization classes at objects owned by one test and lets go of them
 * afterwards. A test writes its source files and perhaps a stored language, then calls the manager
 * or a reader, and looks at the texts returned and the lines logged. The files must be in place
 * before the first lookup, because that is when the manager reads its tables.
 */
#pragma once
// A private resources folder for translation sources, an empty in-memory key-value store, a fresh
// LocalizationManager, and the log lines written meanwhile.

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Localization/LocalizationResources.h"
#include "game/persistence/PlayerPrefs.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates the tests of one process, the process id separates processes
        // running side by side.
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("quarrion-localization-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
        resources_.SetRoots({root_});
        game::LocalizationResources::Use(&resources_);
        game::LocalizationResources::SetStreamingAssetsFolder(root_ / "StreamingAssets");
        store_ = std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory());
        game::PlayerPrefs::UseStore(store_);
        game::LocalizationManager::Reset();
        // Lines below Warning are dropped, so an empty lines_ means that nothing was complained
        // about.
        engine::log::SetSink([this](engine::log::Level level, std::string_view, std::string_view line) {
            if (level >= engine::log::Level::Warning)
                lines_.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink holds this fixture's address and has to go before the fixture does. The same is
        // true of resources_, released below.
        engine::log::SetSink({});
        game::LocalizationManager::Reset();
        game::LocalizationResources::Use(nullptr);
        // With an error code remove_all does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void Write(const std::string& name, const std::string& text) {
        const auto file = root_ / name;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps CR LF and invalid bytes exactly as given. The temporary stream closes
        // at the end of the statement, so the file is complete on return.
        std::ofstream(file, std::ios::binary) << text;
    }
    bool Logged(std::string_view part) const {
        for (const auto& line : lines_)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::filesystem::path root_;
    engine::Resources resources_;
    std::shared_ptr<engine::KeyValueStore> store_;
    std::vector<std::string> lines_;
};
