/*
 * Tests KeyValueStore from outside: typed values, pending writes, flushing, and recovery from a
 * file it cannot use. Most tests write through one store, let it close or flush, and open another
 * on the same file to see what really reached the disk. Raw SQLite connections and child processes
 * stand in for a competing writer, a damaged file and a crash. The fixture gives the tests a fresh
 * folder and resets the shared log sink afterwards.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include <cmath>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sqlite3.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Owns a temporary folder with the path of a store file in it. The file itself does not exist
// until a test creates it.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and the random number keeps apart the tests of
        // one process.
        std::random_device rd;
        dir_ = fs::path(::testing::TempDir()) /
               ("kvstore-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.sqlite";
    }
    void TearDown() override {
        // Sinks installed by the tests refer to locals of the test body, so none may stay in place
        // for the next test.
        log::SetSink({});
        // With an error code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Lists what the store has set aside. The write-ahead log moved along with a database is left
    // out, so one damaged store counts as one entry.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-") &&
                !entry.path().filename().string().ends_with("-wal"))
                found.push_back(entry.path());
        return found;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(KeyValueStoreTest, ValuesOfEveryTypeSurviveReopening) {
    {
        KeyValueStore store(file_);
        ASSERT_TRUE(store.IsPersistent());
        // The smallest int has to be written as a sum, since 2147483648 on its own does not fit an
        // int.
        store.SetInt("int", -2147483647 - 1);
        store.SetInt64("int64", std::numeric_limits<int64_t>::max());
        store.SetFloat("float", -0.1f);
        store.SetFloat("inf", std::numeric_limits<float>::infinity());
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // The s suffix keeps the zero byte and what follows; a plain literal would be cut to
        // "two".
        store.SetString("string", "two\0words"s);
        store.SetString("empty", "");
        store.SetInt("overwritten", 1);
        store.SetString("overwritten", "now a string");
        // no Flush: closing the store saves it
    }
    KeyValueStore store(file_);
    // Nine writes make eight entries, because the second write to "overwritten" replaces the first
    // along with its type.
    EXPECT_EQ(store.Count(), 8u);
    EXPECT_EQ(store.GetInt("int", 0), -2147483647 - 1);
    EXPECT_EQ(store.GetInt64("int64", 0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(store.GetFloat("float", 0), -0.1f);
    EXPECT_EQ(store.GetFloat("inf", 0), std::numeric_limits<float>::infinity());
    // NaN never compares equal, not even to itself, so it needs isnan.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 0)));
    EXPECT_EQ(store.GetString("string", "x"), "two\0words"s);
    EXPECT_TRUE(store.HasKey("empty"));
    // The different default tells a stored empty string from an absent key.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("overwritten", ""), "now a string");
    EXPECT_FALSE(store.HasPendingWrites());
}

TEST_F(KeyValueStoreTest, KeysAndValuesAreStoredLiterally) {
    // Keys that would go wrong if they were pasted into SQL, matched as patterns, cut at a zero
    // byte or compared without regard to case. The empty key counts as a key like the others.
    const std::vector<std::string> keys = {
        "it's",         "\"quoted\"", "x'); DROP TABLE entries; --", "%_*?", "ключ", "🎮 player", "",
        "nul\0inside"s, "Key",
        "key", // keys are case-sensitive
    };
    {
        KeyValueStore store(file_);
        for (const auto& key : keys)
            store.SetString(key, "value of " + key);
        ASSERT_TRUE(store.Flush());
    }
    KeyValueStore store(file_);
    EXPECT_EQ(store.Count(), keys.size());
    for (const auto& key : keys)
        EXPECT_EQ(store.GetString(key, "missing"), "value of " + key) << key;
    // A key cut at its zero byte would have been saved as "nul" and be found here.
    EXPECT_FALSE(store.HasKey("nul"));
}

TEST_F(KeyValueStoreTest, ReadingWithAnotherTypeYieldsTheDefault) {
    auto store = KeyValueStore::InMemory();
    store->SetInt("int", 7);
    store->SetInt64("wide", int64_t{1} << 40);
    store->SetFloat("float", 2.5f);
    store->SetString("string", "12");

    EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("int", "d"), "d");
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(store->GetInt64("float", -1), -1);
    EXPECT_EQ(store->GetInt("string", -1), -1); // no parsing of text
    EXPECT_EQ(store->GetFloat("string", -1.0f), -1.0f);
    // Integers share one type; a value too wide for 32 bits reads as the default there.
    EXPECT_EQ(store->GetInt64("int", -1), 7);
    // The low 32 bits of 1 << 40 are all zero, so a truncating read would give 0 instead of the
    // default.
    EXPECT_EQ(store->GetInt("wide", -1), -1);
    EXPECT_EQ(store->GetInt64("wide", -1), int64_t{1} << 40);
    // Absent keys.
    EXPECT_EQ(store->GetInt("absent", 5), 5);
    EXPECT_EQ(store->GetString("absent", "d"), "d");
}

TEST_F(KeyValueStoreTest, DeletionsArePendingUntilFlushedLikeWrites) {
    {
        KeyValueStore store(file_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
    }
    {
        KeyValueStore store(file_);
        store.DeleteKey("a");
        // Deleting an absent key is allowed and does not make the flush below fail.
        store.DeleteKey("never there");
        // Reads already reflect the deletion although the file still holds the entry.
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", -1), -1);
        ASSERT_TRUE(store.Flush());
    }
    {
        KeyValueStore store(file_);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b", 0), 2);
        // The wipe and the two writes after it are saved together when the store closes, and their
        // order matters: were the wipe applied last, "after" and the new "c" would be lost.
        store.DeleteAll();
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_FALSE(store.HasKey("b"));
        store.SetInt("after", 4); // a write after the wipe must survive it
        store.SetInt("c", 30);
    }
    KeyValueStore store(file_);
    // Of a, b and c only "c" is back, with its new value 30, and "after" makes the second entry.
    EXPECT_EQ(store.Count(), 2u);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("after", 0), 4);
    EXPECT_EQ(store.GetInt("c", 0), 30);
}

// A crash is a process that ends without running any destructor.
TEST_F(KeyValueStoreTest, WritesBecomeDurableOnlyAtFlush) {
    {
        KeyValueStore store(file_);
        store.SetInt("flushed", 1);
        ASSERT_TRUE(store.Flush());
    }
    // EXPECT_EXIT runs the block in a child process, and _exit skips the destructor that would
    // otherwise save. The file must still hold flushed = 1, with neither the wipe nor "pending"
    // applied.
    EXPECT_EXIT(
        {
            KeyValueStore store(file_);
            store.SetInt("flushed", 2);
            store.SetInt("pending", 1);
            store.DeleteAll();
            store.SetInt("pending", 2);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    {
        KeyValueStore store(file_);
        EXPECT_EQ(store.GetInt("flushed", 0), 1);
        EXPECT_FALSE(store.HasKey("pending"));
    }
    // The same crash, but with a flush halfway: what came before the flush survives and what came
    // after is lost. Exit code 1 reports a failed flush, as an expectation inside the child would
    // not reach this process.
    EXPECT_EXIT(
        {
            KeyValueStore store(file_);
            store.SetInt("flushed", 3);
            store.SetInt("pending", 3);
            if (!store.Flush())
                _exit(1);
            store.SetInt("after flush", 1);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    KeyValueStore store(file_);
    EXPECT_EQ(store.GetInt("flushed", 0), 3);
    EXPECT_EQ(store.GetInt("pending", 0), 3);
    EXPECT_FALSE(store.HasKey("after flush"));
}

TEST_F(KeyValueStoreTest, FailedFlushWritesNothingAndKeepsThePendingWrites) {
    {
        KeyValueStore store(file_);
        store.SetInt("old", 1);
    }
    KeyValueStore store(file_, KeyValueStore::Options{std::chrono::milliseconds(20)});
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("old");

    // Another connection holds the write lock, so the flush cannot start its transaction.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    int errors = 0;
    log::SetSink(
        [&](log::Level level, std::string_view, std::string_view) { errors += level == log::Level::Error; });
    EXPECT_FALSE(store.Flush());
    EXPECT_GT(errors, 0);
    EXPECT_TRUE(store.HasPendingWrites());
    // The unsaved value is still served from the pending writes.
    EXPECT_EQ(store.GetInt("a", 0), 1);
    // Nothing was changed in this transaction, so the commit merely releases the lock.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    // Counted over the raw connection, because the store itself would answer with its pending
    // writes mixed in. A flush that had gone through would give 2: "a" and "b" without "old".
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT COUNT(*) FROM entries", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 1); // only "old"
    // The statement has to be finalized first, as sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(count);
    sqlite3_close(other);

    // The same pending writes, the deletion included, go through on the second try without being
    // set again.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingWrites());
    KeyValueStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("b", 0), 2);
    EXPECT_FALSE(reopened.HasKey("old"));
}

// One way to make the store's path unusable: damage receives the path before any store under test
// has opened it.
struct DamagedFile {
    const char* name;
    void (*damage)(const fs::path& file);
};

void PrintTo(const DamagedFile& file, std::ostream* os) {
    *os << file.name;
}

void WriteGarbage(const fs::path& file) {
    std::ofstream(file, std::ios::binary) << "this is not a database, just some text";
}

// Builds a real store and then ruins its middle, so that the file still begins like a healthy
// database. 2000 values of 100 bytes come to about 200 KB, far more than the part overwritten
// below.
void OverwriteInnerPages(const fs::path& file) {
    {
        KeyValueStore store(file);
        for (int i = 0; i < 2000; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    {
        // Fold the journal back into the file so the damage hits the only copy of the data.
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Opening for both reading and writing keeps the existing content. The junk covers bytes 12288
    // to 28671, so the first 12 KB stay intact and the file keeps its size.
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4096 * 3);
    const std::string junk(4096 * 4, '\xA5');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// A valid SQLite file whose entries table has other columns: it opens without error, so the store
// has to notice the wrong layout.
void WriteForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE entries (name TEXT, score INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Unreadable whoever runs the test (permission bits do not stop root).
void PutFolderInTheWay(const fs::path& file) {
    fs::create_directories(file / "inside");
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second Test base
// beside the one KeyValueStoreTest already has.
class DamagedStoreFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedStoreFileTest, IsSetAsideAndTheStoreStartsEmpty) {
    GetParam().damage(file_);
    // Measured before the store opens, since afterwards this path holds the new file. A folder has
    // no size to compare.
    const bool regular = fs::is_regular_file(file_);
    const auto damagedSize = regular ? fs::file_size(file_) : 0;
    int errors = 0;
    log::SetSink(
        [&](log::Level level, std::string_view, std::string_view) { errors += level == log::Level::Error; });
    {
        KeyValueStore store(file_);
        // Setting the damaged file aside frees the path, so the store can still save to disk
        // instead of falling back to memory.
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Count(), 0u);
        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_GT(errors, 0);
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    if (regular) {
        // An equal size suggests the old file was moved whole and not rewritten, so its data can
        // still be examined.
        EXPECT_EQ(fs::file_size(aside[0]), damagedSize);
    }
    // A second store has to read the value from the new file and not from the first store's
    // memory.
    KeyValueStore store(file_);
    EXPECT_EQ(store.GetInt("fresh", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreFileTest,
                         ::testing::Values(DamagedFile{"Garbage", WriteGarbage},
                                           DamagedFile{"OverwrittenPages", OverwriteInnerPages},
                                           DamagedFile{"ForeignTable", WriteForeignDatabase},
                                           DamagedFile{"FolderInTheWay", PutFolderInTheWay}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(KeyValueStoreTest, WithoutAUsableFolderItKeepsValuesInMemoryAndReportsEverySave) {
    // Swallows the messages that the expected failures would print.
    log::SetSink([](log::Level, std::string_view, std::string_view) {});
    // The parent folder does not exist and the store does not create it.
    KeyValueStore store(dir_ / "missing" / "prefs.sqlite");
    EXPECT_FALSE(store.IsPersistent());
    store.SetString("nick", "player");
    EXPECT_EQ(store.GetString("nick", ""), "player");
    EXPECT_FALSE(store.Flush());
    // The value stays pending after the failed flush, so a later flush has it to report again.
    EXPECT_TRUE(store.HasPendingWrites());
}

TEST_F(KeyValueStoreTest, InMemoryStoreFlushesWithoutAFile) {
    auto store = KeyValueStore::InMemory();
    store->SetInt("k", 9);
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(store->GetInt("k", 0), 9);
    // The fixture's folder is there but stays empty, as nothing was written beside the usual path.
    EXPECT_TRUE(fs::is_empty(dir_));
}

} // namespace
} // namespace engine
