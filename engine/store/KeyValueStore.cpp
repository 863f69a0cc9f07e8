/*
 * Keeps typed values in memory and saves changes to an SQLite file on Flush. Opening loads the
 * table into values_, so reads never touch the database. Changes update values_ and note the key
 * in dirty_, while clearAll_ stands for a wipe of the whole table; Flush writes these notes in one
 * transaction and drops them after the commit. If no file can be used, the store goes on in memory
 * and Flush reports failure. Neither the containers nor the connection, opened with NOMUTEX, is
 * locked here, so threads must take turns.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include <cfloat>
#include <cmath>
#include <ctime>
#include <fmt/chrono.h>
#include <limits>
#include <sqlite3.h>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kChannel = "store";
constexpr const char* kMemoryLocation = ":memory:";

// Type codes of the "type" column.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// Converts a double read from the file to a float without the undefined behaviour of an
// out-of-range conversion.
float ToFloat(double d) {
    // Tested first, because a NaN fails both range comparisons below and would reach the cast.
    if (std::isnan(d))
        return std::numeric_limits<float>::quiet_NaN();
    // A double such as 1e300 becomes infinity.
    if (d > static_cast<double>(FLT_MAX))
        return std::numeric_limits<float>::infinity();
    if (d < -static_cast<double>(FLT_MAX))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    // The byte count, not a terminator, sets the length, so strings with embedded zero bytes come
    // back whole.
    const int size = sqlite3_column_bytes(stmt, column);
    if (text == nullptr || size <= 0)
        return {};
    return std::string(text, static_cast<std::size_t>(size));
}

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A zero-length string must still bind as text, not NULL: give SQLite a valid pointer.
    const char* data = text.empty() ? "" : text.data();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so text need not outlive this call.
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, Options options)
    : file_(std::move(file)), options_(options) {
    // The result needs no check: on failure OpenFile has logged the reason and switched to memory.
    OpenFile();
}

// memoryMode_ lets Flush succeed although there is no file, unlike a file store that has fallen
// back to memory.
KeyValueStore::KeyValueStore(InMemoryTag) : memoryMode_(true) {
    if (!OpenDatabase(kMemoryLocation)) {
        log::Error(kChannel, "cannot create an in-memory store");
        CloseDatabase();
    }
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(InMemoryTag{}));
}

KeyValueStore::~KeyValueStore() {
    // Last chance to save. A destructor cannot return the failure, so it is logged.
    if (HasPendingWrites() && !Flush())
        log::Error(kChannel, "{}: pending writes lost at close", file_.string());
    CloseDatabase();
}

// ---- reads and writes in memory ----

const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Replaces the whole value, so a key may change type. The key is marked even if the new value
// equals the old one.
void KeyValueStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    // Looking first avoids building a string for a key that is already marked.
    if (dirty_.find(key) == dirty_.end())
        dirty_.emplace(key);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

// out is left untouched when the key is missing.
bool KeyValueStore::TryGetType(std::string_view key, ValueType& out) const {
    const Value* value = Find(key);
    if (value == nullptr)
        return false;
    out = static_cast<ValueType>(value->index());
    return true;
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr)
        return defaultValue;
    const auto* i = std::get_if<int64_t>(value);
    // A number that does not fit gives the default instead of a truncated value: 3000000000 stored
    // by SetInt64 reads as defaultValue here. Values of another type are not converted either.
    if (i == nullptr || *i < std::numeric_limits<int32_t>::min() || *i > std::numeric_limits<int32_t>::max())
        return defaultValue;
    return static_cast<int32_t>(*i);
}

int64_t KeyValueStore::GetInt64(std::string_view key, int64_t defaultValue) const {
    const Value* value = Find(key);
    const auto* i = value ? std::get_if<int64_t>(value) : nullptr;
    return i ? *i : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const auto* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const auto* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    // Widened so that integers have one stored type, and GetInt64 can read what SetInt wrote.
    Put(key, int64_t{value});
}
void KeyValueStore::SetInt64(std::string_view key, int64_t value) {
    Put(key, value);
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

// The key stays in dirty_ without a value in values_, which WritePending takes as an order to
// delete the row. A key that is absent needs no new mark: either no row was loaded for it or its
// deletion is already noted.
void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    if (dirty_.find(key) == dirty_.end())
        dirty_.emplace(key);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    // Older marks are pointless once the table is wiped. Changes made after this are marked anew
    // and written after the wipe: set a, DeleteAll, set b leaves the row for b alone.
    dirty_.clear();
    clearAll_ = true;
}

// ---- the file ----

bool KeyValueStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // message can be null, for example when memory runs out; sqlite3_free accepts null.
    log::Error(kChannel, "{}: \"{}\" failed: {}", file_.string(), sql,
               message ? message : sqlite3_errmsg(db_));
    sqlite3_free(message);
    return false;
}

// On failure db_ may stay open, so that OpenFile can still read its error code; the caller must
// then call CloseDatabase before trying again.
bool KeyValueStore::OpenDatabase(const std::string& location) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(location.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        log::Error(kChannel, "{}: cannot open: {}", location, db_ ? sqlite3_errmsg(db_) : "out of memory");
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Set before the first statement, so that the statements below already wait for another
    // process's lock.
    sqlite3_busy_timeout(db_, static_cast<int>(options_.busyTimeout.count()));
    // SQLite may fall back to read-only access for a write-protected file, so a successful open
    // does not prove that values can be saved.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        log::Error(kChannel, "{}: the file is read-only", location);
        return false;
    }
    // With WAL, commits go to a separate "-wal" file first, which is why SetAside has to deal with
    // it. NORMAL syncs less often: a power cut may lose the latest commits but does not corrupt
    // the database.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL"))
        return false;

    // A damaged file often opens fine and fails later; check it now, while starting over is cheap.
    sqlite3_stmt* check = nullptr;
    // Starts false, so a check that cannot be prepared or run counts as failed too.
    bool healthy = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        healthy = ColumnText(check, 0) == "ok";
    }
    sqlite3_finalize(check);
    if (!healthy) {
        log::Error(kChannel, "{}: integrity check failed: {}", location, sqlite3_errmsg(db_));
        return false;
    }

    // The value column has no declared type, so SQLite keeps what was bound: the string "12" stays
    // text and does not become an integer. Load relies on this when it compares type with storage.
    if (!Exec("CREATE TABLE IF NOT EXISTS entries ("
              "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID"))
        return false;
    // Preparing both statements also tests an existing table: if entries lacks one of these
    // columns, this fails and the file is rejected.
    if (sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)", -1,
                           SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, "DELETE FROM entries WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove_,
                           nullptr) != SQLITE_OK) {
        log::Error(kChannel, "{}: not a key-value store: {}", location, sqlite3_errmsg(db_));
        return false;
    }
    return Load();
}

// Fills values_ from the table. Rows whose type code and storage disagree are counted and left
// out, but stay in the file until their key is written or the table is wiped.
bool KeyValueStore::Load() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM entries", -1, &select, nullptr) != SQLITE_OK) {
        log::Error(kChannel, "{}: cannot read: {}", file_.string(), sqlite3_errmsg(db_));
        return false;
    }
    values_.clear();
    std::size_t skipped = 0;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = ColumnText(select, 0);
        const int type = sqlite3_column_int(select, 1);
        // Read before the value is fetched, since a conversion by a column function can make the
        // reported type unreliable.
        const int storage = sqlite3_column_type(select, 2);
        if (type == kTypeInt && storage == SQLITE_INTEGER) {
            values_.insert_or_assign(std::move(key), Value{sqlite3_column_int64(select, 2)});
        } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            values_.insert_or_assign(std::move(key), Value{ToFloat(sqlite3_column_double(select, 2))});
        } else if (type == kTypeFloat && storage == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            values_.insert_or_assign(std::move(key), Value{std::numeric_limits<float>::quiet_NaN()});
        } else if (type == kTypeString && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            values_.insert_or_assign(std::move(key), Value{ColumnText(select, 2)});
        } else {
            ++skipped;
        }
    }
    sqlite3_finalize(select);
    // The loop also ends on an error. Rows read so far are dropped, so that part of a store is not
    // taken for the whole.
    if (rc != SQLITE_DONE) {
        log::Error(kChannel, "{}: reading failed: {}", file_.string(), sqlite3_errstr(rc));
        values_.clear();
        return false;
    }
    if (skipped > 0)
        log::Warning(kChannel, "{}: ignored {} malformed entries", file_.string(), skipped);
    return true;
}

// Statements go before their connection. Nulling the pointers makes a repeated call do nothing,
// which matters because OpenFile may close and open several times.
void KeyValueStore::CloseDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = nullptr;
    remove_ = nullptr;
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Renames the unusable file so that a new one can take its place. The database must be closed
// first.
void KeyValueStore::SetAside() {
    namespace fs = std::filesystem;
    const std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", fmt::gmtime(std::time(nullptr)));
    fs::path aside = file_;
    aside += ".corrupt-" + stamp;
    std::error_code ec;
    // Two failures within one second would give the same name, so a counter is added, up to 999.
    for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n) {
        aside = file_;
        aside += fmt::format(".corrupt-{}-{}", stamp, n);
    }
    fs::rename(file_, aside, ec);
    if (ec) {
        log::Error(kChannel, "{}: cannot set the damaged file aside: {}", file_.string(), ec.message());
        // The file is still in place then; OpenFile notices this and does not open it again.
        return;
    }
    // The journal belongs to the damaged file: keep it beside the copy, and drop the shared-memory index.
    fs::path wal = file_;
    wal += "-wal";
    fs::path asideWal = aside;
    asideWal += "-wal";
    // The journal may hold commits not yet moved into the main file, and SQLite finds it by name
    // alone, so it must follow the copy's new name and not stay beside the new database.
    if (fs::exists(wal, ec))
        fs::rename(wal, asideWal, ec);
    fs::path shm = file_;
    shm += "-shm";
    fs::remove(shm, ec);
    log::Error(kChannel, "{}: damaged store set aside as {}; starting empty", file_.string(), aside.string());
}

// Returns true only when values will reach the file. Otherwise the store still works, but
// persistent_ stays false.
bool KeyValueStore::OpenFile() {
    const std::string location = file_.string();
    if (location.empty()) {
        log::Error(kChannel, "no store file given; keeping values in memory only");
    } else if (OpenDatabase(location)) {
        persistent_ = true;
        return true;
    } else {
        // Read before CloseDatabase discards the handle. The mask reduces an extended code to its
        // basic one: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff = 5 (SQLITE_BUSY).
        const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_CANTOPEN;
        CloseDatabase();
        std::error_code ec;
        const bool exists = std::filesystem::exists(file_, ec);
        // A file locked by another process is healthy: never move it away.
        if (exists && code != SQLITE_BUSY && code != SQLITE_LOCKED) {
            SetAside();
            // Retries only if the old file is really gone; otherwise the same file would be opened
            // again.
            if (!std::filesystem::exists(file_, ec) && OpenDatabase(location)) {
                persistent_ = true;
                return true;
            }
            CloseDatabase();
        }
        log::Error(kChannel, "{}: unusable; keeping values in memory only, nothing will be saved", location);
    }
    // Nothing from a failed attempt may show up as a stored value.
    values_.clear();
    if (!OpenDatabase(kMemoryLocation))
        CloseDatabase();
    return false;
}

// Must run inside the transaction Flush has begun, so that a failure halfway can be undone. The
// wipe comes first, or it would remove the rows written below.
bool KeyValueStore::WritePending() {
    if (clearAll_ && !Exec("DELETE FROM entries"))
        return false;
    for (const std::string& key : dirty_) {
        const Value* value = Find(key);
        sqlite3_stmt* stmt = value ? upsert_ : remove_;
        // A statement that has been stepped must be reset before SQLite accepts new bindings.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        bool bound = BindText(stmt, 1, key);
        if (value != nullptr) {
            // The variant's index is the type code in the file, so its order must stay in step
            // with kTypeInt, kTypeFloat and kTypeString; setting "lives" to 3 writes the row
            // (lives, 0, 3).
            bound = bound && sqlite3_bind_int(stmt, 2, static_cast<int>(value->index())) == SQLITE_OK;
            if (const auto* i = std::get_if<int64_t>(value))
                bound = bound && sqlite3_bind_int64(stmt, 3, *i) == SQLITE_OK;
            else if (const auto* f = std::get_if<float>(value))
                bound = bound && sqlite3_bind_double(stmt, 3, static_cast<double>(*f)) == SQLITE_OK;
            else
                bound = bound && BindText(stmt, 3, std::get<std::string>(*value));
        }
        // A failed bind is given an error code of its own, so the one test below covers both
        // cases.
        const int rc = bound ? sqlite3_step(stmt) : SQLITE_MISUSE;
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) {
            log::Error(kChannel, "{}: writing a value failed: {}", file_.string(), sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

bool KeyValueStore::Flush() {
    if (!HasPendingWrites())
        return true;
    // The fallback database would accept the writes, but they would vanish at exit; refusing keeps
    // Flush from reporting a save that did not happen.
    if (db_ == nullptr || upsert_ == nullptr || !(persistent_ || memoryMode_)) {
        log::Error(kChannel, "{}: cannot save: the store has no usable file", file_.string());
        return false;
    }
    // IMMEDIATE takes the write lock now, so a lock held elsewhere shows up before anything is
    // written and there is nothing to roll back.
    if (!Exec("BEGIN IMMEDIATE"))
        return false;
    if (WritePending() && Exec("COMMIT")) {
        // Cleared only after the commit; on failure the marks stay and the next Flush writes the
        // current values again.
        dirty_.clear();
        clearAll_ = false;
        return true;
    }
    // Some errors make SQLite roll back by itself. Autocommit is 0 only while the transaction is
    // still open, so ROLLBACK runs just then.
    if (sqlite3_get_autocommit(db_) == 0)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    log::Error(kChannel, "{}: save failed; {} changes kept for the next attempt", file_.string(),
               dirty_.size());
    return false;
}

} // namespace engine
