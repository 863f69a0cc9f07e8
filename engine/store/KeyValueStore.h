#pragma once
// The device's key-value store: string keys mapped to one 32/64-bit integer, 32-bit float or string
// each, kept in one SQLite file.
//
// - Every entry is held in memory; reads never touch the disk.
// - Writes change the memory copy at once (later reads see them) and are remembered as pending.
//   Flush() (or Save()) makes all pending writes durable in one transaction; until then a crash
//   loses them, never half of them. The destructor flushes too.
// - A value read with another type than it was written with yields the caller's default, as does
//   an absent key. Integers written with SetInt64 read back through GetInt only when they fit in
//   32 bits; GetInt64 reads both widths.
// - Keys and values are arbitrary bytes (quotes, SQL text, unicode, NUL) and are stored literally.
// - A file that is not a readable store is logged, renamed aside to "<file>.corrupt-<time>" and
//   replaced by an empty store. If no file can be used at all the store keeps working in memory,
//   and every Flush() reports failure.
// - A failed flush logs, returns false and keeps the pending writes for the next attempt.
//
// Main thread only: the store takes no locks.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    enum class ValueType { Int, Float, String };

    struct Options {
        // How long a flush waits for another connection holding the file's write lock.
        std::chrono::milliseconds busyTimeout{500};
    };

    // Opens (or creates) the store file; the folder must exist.
    explicit KeyValueStore(std::filesystem::path file, Options options);
    explicit KeyValueStore(std::filesystem::path file) : KeyValueStore(std::move(file), Options{}) {}
    // A store that lives in memory only (tests, tools); Flush() runs the same transaction on it.
    static std::unique_ptr<KeyValueStore> InMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    // The stored value's type, when the key exists.
    bool TryGetType(std::string_view key, ValueType& out) const;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    int64_t GetInt64(std::string_view key, int64_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int32_t value);
    void SetInt64(std::string_view key, int64_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every pending change in one transaction. True when nothing is left pending.
    bool Flush();
    bool Save() { return Flush(); }

    bool HasPendingWrites() const { return clearAll_ || !dirty_.empty(); }
    std::size_t Count() const { return values_.size(); }
    // False when the store could not open any file and lives in memory only.
    bool IsPersistent() const { return persistent_; }
    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<int64_t, float, std::string>;

    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <typename T> using KeyMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

    struct InMemoryTag {};
    explicit KeyValueStore(InMemoryTag);

    const Value* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    bool OpenFile();
    bool OpenDatabase(const std::string& location);
    bool Load();
    void SetAside();
    void CloseDatabase();
    bool Exec(const char* sql);
    bool WritePending();

    std::filesystem::path file_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    bool persistent_ = false; // backed by its file
    bool memoryMode_ = false; // made by InMemory(): flushes go to an in-memory database

    KeyMap<Value> values_;
    std::unordered_set<std::string, StringHash, std::equal_to<>> dirty_;
    bool clearAll_ = false;
};

} // namespace engine
