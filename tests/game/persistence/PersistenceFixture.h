/*
 * Redirects the game's static persistence classes to throwaway storage, so tests call the real
 * entry points and then look at the raw store or file bytes underneath. SetUp has to run before
 * any of those calls, and a derived fixture that overrides it must call this one first.
 */
#pragma once
// Every test starts with an empty in-memory key-value store, an empty owned-item list and a
// fresh data folder of its own, removed afterwards.

#include "engine/store/KeyValueStore.h"
#include "game/Scripts/Monetization/Purchase/PurchaseManager.h"
#include "game/persistence/PersistentData.h"
#include "game/persistence/PlayerPrefs.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at the same time, and the counter
        // separates tests within one process: process 4321 gets names ending in "-4321-0", then
        // "-4321-1".
        folder_ = std::filesystem::temp_directory_path() /
                  ("quarrion-persistence-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder_);
        game::PersistentData::SetFolder(folder_);
        // The fixture and PlayerPrefs share this one store, so Store() sees what the game code
        // wrote.
        store_ = std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory());
        game::PlayerPrefs::UseStore(store_);
        game::PurchaseManager::Clear();
    }
    void TearDown() override {
        game::PurchaseManager::Clear();
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, so leftovers don't
        // fail a test.
        std::filesystem::remove_all(folder_, ec);
    }

    engine::KeyValueStore& Store() { return *store_; }
    const std::filesystem::path& Folder() const { return folder_; }

    // Replaces the whole file. The parent folder must already exist, because a failed open is not
    // reported here.
    static void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that can't be opened gives an empty vector, the same as an empty file.
    static std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::shared_ptr<engine::KeyValueStore> store_;
    std::filesystem::path folder_;
};
