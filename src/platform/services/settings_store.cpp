#include "platform/services/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/trace_events.h"
#include "platform/services/trace_values.h"

namespace bd {
namespace fs = std::filesystem;

namespace {

constexpr const char* selectValueSql = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* upsertValueSql =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Files SQLite keeps next to the database; they belong to it and move with it.
constexpr const char* sidecarSuffixes[] = {"-journal", "-wal", "-shm"};

std::string quotedKey(std::string_view key) { return "\"" + traceText(key) + "\""; }

bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(fs::path path, std::string_view suffix) {
    path += std::string(suffix);
    return path;
}

// Returns 0 or an errno value; never replaces an existing file.
int renameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (pathExists(to)) return EEXIST;
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec.value();
}

bool equalsIgnoringCase(const unsigned char* text, std::string_view expected) {
    if (!text) return false;
    std::string_view actual(reinterpret_cast<const char*>(text));
    if (actual.size() != expected.size()) return false;
    for (size_t i = 0; i < actual.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(actual[i]) != lower(expected[i])) return false;
    }
    return true;
}

// Checked before SQLite opens the file: it would otherwise treat a journal found next to a
// foreign file as its own and play it back or truncate it.
bool lacksDatabaseHeader(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0 || ec) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char header[16] = {};
    in.read(header, sizeof header);
    static constexpr char magic[16] = "SQLite format 3";
    return in.gcount() < static_cast<std::streamsize>(sizeof header) || std::memcmp(header, magic, sizeof header) != 0;
}

bool isUnreadable(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

SettingsStore::SettingsStore(fs::path file, TraceEvents* events) : file_(std::move(file)), events_(events) {
    open();
}

SettingsStore::~SettingsStore() { close(); }

void SettingsStore::open() {
    if (file_.empty()) {
        failWrites("no place for it: neither XDG_DATA_HOME nor HOME is set");
        return;
    }
    std::error_code ec;
    fs::path folder = fs::absolute(file_, ec).parent_path();
    if (!ec && !folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        failWrites("its folder " + folder.string() + " cannot be created: " + ec.message());
        return;
    }

    std::string error;
    Opened opened = openDatabase(error);
    if (opened == Opened::unreadable) {
        std::string movedTo;
        std::string moveError;
        if (!moveAside(movedTo, moveError)) {
            failureReported_ = true;
            Log::error("settings store " + file_.string() + " cannot be read as a database (" + error +
                       ") and could not be moved aside (" + moveError +
                       "); progress of this run is kept in memory only");
            return;
        }
        Log::error("settings store " + file_.string() + " could not be read as a database (" + error +
                   "); moved it aside to " + movedTo + " and started from defaults");
        opened = openDatabase(error);
    }
    if (opened != Opened::ok) failWrites("it cannot be opened: " + error);
}

SettingsStore::Opened SettingsStore::openDatabase(std::string& error) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file_, ec);
    if (ec) {
        error = ec.message();
        return Opened::unusable;
    }
    if (lacksDatabaseHeader(absolute)) {
        error = "it does not start with an SQLite header";
        return Opened::unreadable;
    }
    int rc = sqlite3_open_v2(absolute.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeDatabase();
        return isUnreadable(rc) ? Opened::unreadable : Opened::unusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 250);

    // Reading the whole file once finds garbage, truncation and broken pages before any
    // value is trusted. A hot journal from an interrupted write is rolled back first.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            if (!equalsIgnoringCase(sqlite3_column_text(check, 0), "ok")) {
                const unsigned char* what = sqlite3_column_text(check, 0);
                error = what ? reinterpret_cast<const char*>(what) : "damaged";
                rc = SQLITE_CORRUPT;
            } else {
                rc = SQLITE_OK;
            }
        } else {
            error = sqlite3_errmsg(db_);
        }
    } else {
        error = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) {
        closeDatabase();
        return isUnreadable(rc) ? Opened::unreadable : Opened::unusable;
    }

    // A crash mid-write must not lose what was saved before: rollback journal, full syncs.
    sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);

    Opened shape = checkSettingsTable(error);
    if (shape != Opened::ok) {
        closeDatabase();
        return shape;
    }
    return Opened::ok;
}

SettingsStore::Opened SettingsStore::checkSettingsTable(std::string& error) {
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA table_info(settings)", -1, &info, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return Opened::unusable;
    }
    int columns = 0;
    bool rightShape = true;
    int rc;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(info, 1);
        const unsigned char* type = sqlite3_column_text(info, 2);
        int notNull = sqlite3_column_int(info, 3);
        int primaryKey = sqlite3_column_int(info, 5);
        if (columns == 0) {
            rightShape = rightShape && equalsIgnoringCase(name, "key") && equalsIgnoringCase(type, "TEXT") &&
                         primaryKey == 1;
        } else if (columns == 1) {
            rightShape = rightShape && equalsIgnoringCase(name, "value") &&
                         equalsIgnoringCase(type, "INTEGER") && notNull == 1 && primaryKey == 0;
        }
        ++columns;
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) return isUnreadable(rc) ? Opened::unreadable : Opened::unusable;

    if (columns > 0) {
        // A view of the right columns cannot be written to either.
        sqlite3_stmt* kind = nullptr;
        sqlite3_prepare_v2(db_, "SELECT type FROM sqlite_master WHERE name = 'settings' COLLATE NOCASE", -1,
                           &kind, nullptr);
        bool isTable = kind && sqlite3_step(kind) == SQLITE_ROW &&
                       equalsIgnoringCase(sqlite3_column_text(kind, 0), "table");
        sqlite3_finalize(kind);
        if (!rightShape || columns != 2 || !isTable) {
            error = "its settings table does not have the columns key TEXT PRIMARY KEY, value INTEGER NOT NULL";
            return Opened::unreadable;
        }
        writable_ = true;
        if (sqlite3_db_readonly(db_, "main") == 1) failWrites("the file is read-only");
        return Opened::ok;
    }

    if (sqlite3_db_readonly(db_, "main") == 1) {
        failWrites("the file is read-only");
        return Opened::ok;
    }
    char* message = nullptr;
    if (sqlite3_exec(db_, "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr,
                     nullptr, &message) != SQLITE_OK) {
        std::string reason = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        // Something else of that name is in the way.
        if (reason.find("already exists") != std::string::npos) {
            error = "its settings table is not a table: " + reason;
            return Opened::unreadable;
        }
        failWrites(reason);
        return Opened::ok;
    }
    writable_ = true;
    return Opened::ok;
}

bool SettingsStore::moveAside(std::string& movedTo, std::string& error) {
    for (int n = 1; n < 10000; ++n) {
        fs::path target = withSuffix(file_, ".unreadable-" + std::to_string(n));
        bool taken = pathExists(target);
        for (const char* suffix : sidecarSuffixes) taken = taken || pathExists(withSuffix(target, suffix));
        if (taken) continue;

        int rc = renameNoReplace(file_, target);
        if (rc == EEXIST) continue;
        if (rc != 0) {
            error = std::strerror(rc);
            return false;
        }
        // A stale journal left at the old name would be played into the fresh file.
        for (const char* suffix : sidecarSuffixes) {
            fs::path from = withSuffix(file_, suffix);
            if (!pathExists(from)) continue;
            rc = renameNoReplace(from, withSuffix(target, suffix));
            if (rc != 0) {
                error = "moved the file to " + target.string() + " but not " + from.string() + ": " +
                        std::strerror(rc);
                return false;
            }
        }
        movedTo = target.string();
        return true;
    }
    error = "no free name next to it";
    return false;
}

void SettingsStore::closeDatabase() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SettingsStore::close() {
    closeDatabase();
    writable_ = false;
}

void SettingsStore::failWrites(std::string_view reason) {
    writable_ = false;
    if (failureReported_) return;
    failureReported_ = true;
    Log::error("settings store " + file_.string() + " cannot be written (" + std::string(reason) +
               "); progress of this run is kept in memory only");
}

sqlite3_stmt* SettingsStore::statement(const char* sql) const {
    if (!db_) return nullptr;
    if (auto it = statements_.find(std::string_view(sql)); it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    statements_.emplace(sql, stmt);
    return stmt;
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    if (auto it = written_.find(key); it != written_.end()) return it->second;
    sqlite3_stmt* select = statement(selectValueSql);
    if (!select) return defaultValue;

    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int result = defaultValue;
    int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) {
        sqlite3_int64 stored = sqlite3_column_int64(select, 0);
        bool fits = sqlite3_column_type(select, 0) == SQLITE_INTEGER &&
                    stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max();
        if (fits) {
            result = static_cast<int>(stored);
        } else if (badValuesReported_.emplace(key).second) {
            Log::error("settings store " + file_.string() + ": key " + quotedKey(key) +
                       " does not hold a whole number in range; using " + std::to_string(defaultValue));
        }
    } else if (rc != SQLITE_DONE && !readFailureReported_) {
        readFailureReported_ = true;
        Log::error("settings store " + file_.string() + " cannot be read (" + sqlite3_errmsg(db_) +
                   "); using defaults");
    }
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    return result;
}

bool SettingsStore::hasKey(std::string_view key) const {
    if (written_.find(key) != written_.end()) return true;
    sqlite3_stmt* select = statement(selectValueSql);
    if (!select) return false;
    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = sqlite3_step(select) == SQLITE_ROW;
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    return found;
}

void SettingsStore::setInt(std::string_view key, int value) {
    written_.insert_or_assign(std::string(key), value);
    if (events_) events_->record(TraceEvents::Event{{"type", "saved"}, {"key", traceText(key)}, {"value", value}});
    if (!persistent()) return;

    sqlite3_stmt* upsert = statement(upsertValueSql);
    if (!upsert) {
        failWrites(sqlite3_errmsg(db_));
        return;
    }
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert, 2, value);
    // Autocommit: the statement is its own transaction, committed (and synced) when it returns.
    int rc = sqlite3_step(upsert);
    std::string reason = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    if (rc != SQLITE_DONE) failWrites(reason);
}

bool SettingsStore::persistent() const { return db_ && writable_; }

const fs::path& SettingsStore::file() const { return file_; }

fs::path SettingsStore::defaultFile() {
    // Relative values are invalid for these variables and are ignored, like empty ones.
    auto usable = [](const char* value) { return value && *value && fs::path(value).is_absolute(); };
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); usable(dataHome))
        return fs::path(dataHome) / "boxdive" / "progress.db";
    if (const char* home = std::getenv("HOME"); usable(home))
        return fs::path(home) / ".local" / "share" / "boxdive" / "progress.db";
    return {};
}

}  // namespace bd
