#include "platform/services/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/core/frame_events.h"
#include "platform/core/log.h"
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

// Does not follow links, so a link whose target is gone still counts as existing and its name is
// not taken for a free one.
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
    // 15 characters and the closing zero make the 16 bytes that an SQLite file starts with; a
    // shorter file is caught by gcount.
    static constexpr char magic[16] = "SQLite format 3";
    return in.gcount() < static_cast<std::streamsize>(sizeof header) || std::memcmp(header, magic, sizeof header) != 0;
}

bool cannotWrite(const fs::path& file) { return ::access(file.c_str(), W_OK) != 0 && errno != ENOENT; }

bool holdsData(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec;
}

bool isNullValueNote(const unsigned char* text) {
    static constexpr std::string_view note = "NULL value in ";
    return text && std::string_view(reinterpret_cast<const char*>(text)).substr(0, note.size()) == note;
}

// An extended code keeps its primary code in the low byte: 779 (SQLITE_CORRUPT_INDEX) & 0xff is
// 11, SQLITE_CORRUPT. Only these two codes condemn the file; a lock or an I/O error does not prove
// its content bad, so the file is not moved aside for them.
bool isUnreadable(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A file name as SQLite's URI, which takes options after '?'.
std::string readOnlyUri(const fs::path& absolute, bool immutable) {
    std::string uri = "file:";
    static constexpr char hex[] = "0123456789ABCDEF";
    // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 0x7f. A '?' (0x3F) becomes
    // %3F; left as it is, it would turn the rest of the name into options.
    for (unsigned char c : absolute.string()) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

// Busy waits of the game's thread: the start may wait a little for another program's lock;
// a save in a frame never waits (it is written with the next one instead); the last one at
// close waits a little again.
constexpr int openingBusyMilliseconds = 250;
constexpr int frameBusyMilliseconds = 0;
constexpr int closingBusyMilliseconds = 250;

// Gives the first free name from 1 to 9999, or an empty string. A name also counts as taken when
// only a sidecar of it exists, since SQLite would take that for the new file's own: with
// progress.db.unreadable-1-wal left behind, the result is progress.db.unreadable-2.
std::string freeNameBeside(const fs::path& file, std::string_view infix) {
    for (int n = 1; n < 10000; ++n) {
        fs::path target = withSuffix(file, std::string(infix) + std::to_string(n));
        bool taken = pathExists(target);
        for (const char* suffix : sidecarSuffixes) taken = taken || pathExists(withSuffix(target, suffix));
        if (!taken) return target.string();
    }
    return {};
}

}  // namespace

SettingsStore::SettingsStore(fs::path file, FrameEvents* events) : file_(std::move(file)), events_(events) { open(); }

SettingsStore::~SettingsStore() { close(); }

void SettingsStore::open() {
    if (file_.empty()) {
        stopWriting("no place for it: neither XDG_DATA_HOME nor HOME is set");
        return;
    }
    std::error_code ec;
    fs::path folder = fs::absolute(file_, ec).parent_path();
    if (!ec && !folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        stopWriting("its folder " + folder.string() + " cannot be created: " + ec.message());
        return;
    }
    // Not moved aside: a folder or a device given by mistake is the player's, not a bad save.
    if (fs::file_status status = fs::status(file_, ec); !ec && fs::exists(status) && !fs::is_regular_file(status)) {
        stopWriting(fs::is_directory(status) ? "it is a folder, not a file; left as it is"
                                             : "it is not a regular file; left as it is");
        return;
    }

    healSideFiles();
    std::string error;
    if (pathExists(file_) && cannotWrite(file_)) {
        // Opened for writing, SQLite would fall back to reading and make the log's side files
        // with the file's own read-only mode; they would refuse every later run's writes. With
        // no log to replay the file is read as immutable, which makes none.
        const bool logged = holdsData(withSuffix(file_, "-wal"));
        const std::vector<Access> ways =
            logged ? std::vector<Access>{Access::readOnly, Access::immutable} : std::vector<Access>{Access::immutable};
        for (Access access : ways) {
            if (openDatabase(error, access) == Opened::ok) {
                stopWriting("the file is read-only");
                return;
            }
        }
    }
    Opened opened = openDatabase(error, Access::readWrite);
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
        opened = openDatabase(error, Access::readWrite);
    }
    if (opened == Opened::unusable && pathExists(file_)) {
        // A file in a read-only place still holds the progress to play with. Read as
        // immutable, a log beside it (what a crash left) is not seen.
        for (Access access : {Access::readOnly, Access::immutable}) {
            std::string readOnlyError;
            if (openDatabase(readOnlyError, access) == Opened::ok) {
                stopWriting("it can only be read: " + error);
                return;
            }
        }
    }
    if (opened != Opened::ok) stopWriting("it cannot be opened: " + error);
}

// Side files an older run left without write permission (made while the database itself could
// not be written) would refuse every write now that it can be: ours, they get the database's mode.
void SettingsStore::healSideFiles() {
    struct stat database {};
    if (::stat(file_.c_str(), &database) != 0 || !S_ISREG(database.st_mode) || cannotWrite(file_)) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = withSuffix(file_, suffix);
        struct stat status {};
        if (::lstat(side.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || !cannotWrite(side)) continue;
        if (status.st_uid != ::geteuid() || ::chmod(side.c_str(), database.st_mode & 0666) != 0)
            Log::error("settings store " + file_.string() + ": its side file " + side.string() +
                       " cannot be written and is not ours to mend; saving may fail until it is removed");
    }
}

// On Opened::ok db_ is open and checked; otherwise no database stays open and error says why. The
// header is looked at first, then the whole file, then the settings table, and only then is the
// journal mode changed, which is stored in the file.
SettingsStore::Opened SettingsStore::openDatabase(std::string& error, Access access) {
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
    const bool readOnly = access != Access::readWrite;
    const std::string name = readOnly ? readOnlyUri(absolute, access == Access::immutable) : absolute.string();
    int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; its message must be copied
        // before closeDatabase frees it.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeDatabase();
        return isUnreadable(rc) ? Opened::unreadable : Opened::unusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, openingBusyMilliseconds);

    // Reading the whole file once finds garbage, truncation, broken pages and an index that
    // disagrees with its table (a lookup through it would miss a saved value) before any value
    // is trusted. What an interrupted write left is rolled back first.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(100)", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        bool damaged = false;
        // Stops at the first real damage. A healthy file gives the single row "ok" and then
        // SQLITE_DONE; a lock gives SQLITE_BUSY instead, which ends as Opened::unusable, so a file
        // in use by another program is not taken for a damaged one.
        while (!damaged && (rc = sqlite3_step(check)) == SQLITE_ROW) {
            const unsigned char* what = sqlite3_column_text(check, 0);
            // A NULL where a number belongs is one bad value, reported when its key is read.
            if (equalsIgnoringCase(what, "ok") || isNullValueNote(what)) continue;
            error = what ? reinterpret_cast<const char*>(what) : "damaged";
            damaged = true;
        }
        if (damaged) {
            rc = SQLITE_CORRUPT;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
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

    // Nothing is written to a file before it is known to be ours.
    Opened shape = checkSettingsTable(error);
    if (shape != Opened::ok) {
        closeDatabase();
        return shape;
    }
    // The flags asked for are not enough: SQLite may open a write-protected file for reading even
    // when asked for both, so the connection itself is asked. 0 is writable, 1 is read-only.
    if (!readOnly && sqlite3_db_readonly(db_, "main") == 0) useWriteAheadLog();
    sqlite3_busy_timeout(db_, frameBusyMilliseconds);
    return Opened::ok;
}

// Write-ahead log with normal syncs: a commit is one append to the log, with no wait for the
// disk, and survives the game being killed at any moment; only a power cut can lose the last
// ones, and nothing is ever left half written. Where the log cannot be had (a file system
// without shared memory), the rollback journal with full syncs keeps the same promise, slower.
void SettingsStore::useWriteAheadLog() {
    sqlite3_stmt* mode = nullptr;
    // SQLite answers with the mode now in force, even when it keeps the old one, so the row has to
    // be read: "delete", for one, leads to FULL.
    bool wal = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &mode, nullptr) == SQLITE_OK &&
               sqlite3_step(mode) == SQLITE_ROW && equalsIgnoringCase(sqlite3_column_text(mode, 0), "wal");
    sqlite3_finalize(mode);
    sqlite3_exec(db_, wal ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
}

// Decides whether the file is ours. No columns means no such table, and it is made here if the
// file can be written; a table of another shape is Opened::unreadable, which has open move the
// file aside. Opened::ok does not promise a writable file: writable_ tells that, and
// settingsTableMissing_ that the table is still to be made.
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
        // table_info gives cid, name, type, notnull, dflt_value and pk, hence the indexes 1, 2, 3
        // and 5. pk is the place within the primary key, counted from 1, and 0 for a column
        // outside it.
        const unsigned char* name = sqlite3_column_text(info, 1);
        const unsigned char* type = sqlite3_column_text(info, 2);
        int notNull = sqlite3_column_int(info, 3);
        int primaryKey = sqlite3_column_int(info, 5);
        if (columns == 0) {
            rightShape =
                rightShape && equalsIgnoringCase(name, "key") && equalsIgnoringCase(type, "TEXT") && primaryKey == 1;
        } else if (columns == 1) {
            rightShape = rightShape && equalsIgnoringCase(name, "value") && equalsIgnoringCase(type, "INTEGER") &&
                         notNull == 1 && primaryKey == 0;
        }
        ++columns;
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) return isUnreadable(rc) ? Opened::unreadable : Opened::unusable;

    if (columns > 0) {
        // A view of the right columns cannot be written to either.
        sqlite3_stmt* kind = nullptr;
        sqlite3_prepare_v2(db_, "SELECT type FROM sqlite_master WHERE name = 'settings' COLLATE NOCASE", -1, &kind,
                           nullptr);
        bool isTable =
            kind && sqlite3_step(kind) == SQLITE_ROW && equalsIgnoringCase(sqlite3_column_text(kind, 0), "table");
        sqlite3_finalize(kind);
        if (!rightShape || columns != 2 || !isTable) {
            error = "its settings table does not have the columns key TEXT PRIMARY KEY, value INTEGER NOT NULL";
            return Opened::unreadable;
        }
        writable_ = true;
        if (sqlite3_db_readonly(db_, "main") == 1) stopWriting("the file is read-only");
        return Opened::ok;
    }

    if (sqlite3_db_readonly(db_, "main") == 1) {
        stopWriting("the file is read-only");
        return Opened::ok;
    }
    writable_ = true;
    std::string reason;
    if (!createSettingsTable(reason)) {
        // Something else of that name is in the way.
        if (reason.find("already exists") != std::string::npos) {
            writable_ = false;
            error = "its settings table is not a table: " + reason;
            return Opened::unreadable;
        }
        // A full disk, say: made with the first write that can be.
        settingsTableMissing_ = true;
        // writable_ stays true so that flush tries again, with the CREATE and the values in one
        // transaction; until then reads find no table and give defaults.
        reportWriteFailure(reason);
    }
    return Opened::ok;
}

bool SettingsStore::createSettingsTable(std::string& error) {
    return execute("CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", error);
}

bool SettingsStore::execute(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

// Renames the file first, then its sidecars to match the new name, so that they still belong
// together. When a sidecar fails, the file itself has already gone, and the caller must not open a
// fresh one beside the journal that stayed.
bool SettingsStore::moveAside(std::string& movedTo, std::string& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = freeNameBeside(file_, ".unreadable-");
        if (name.empty()) break;
        fs::path target = name;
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
                error = "moved the file to " + target.string() + " but not " + from.string() + ": " + std::strerror(rc);
                return false;
            }
        }
        movedTo = target.string();
        return true;
    }
    error = "no free name next to it";
    return false;
}

bool SettingsStore::keepCopyAside(std::string& copiedTo, std::string& error) const {
    std::string name = freeNameBeside(file_, ".bad-value-");
    if (name.empty()) {
        error = "no free name next to it";
        return false;
    }
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        // -1 copies all pages in one step, and success is SQLITE_DONE, not SQLITE_OK. A failed
        // init leaves its error on the destination, so copy is asked.
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
        if (backup) sqlite3_backup_finish(backup);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    if (rc != SQLITE_OK) error = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc);
    sqlite3_close(copy);
    if (rc != SQLITE_OK) {
        std::error_code ec;
        fs::remove(name, ec);  // our own half-made copy, never the player's file
        return false;
    }
    copiedTo = name;
    return true;
}

// Logs once per key. The copy of the whole file is made with the first bad value; copyKept_ is set
// before the attempt, so a failed copy is not tried again.
void SettingsStore::reportBadValue(std::string_view key, const std::string& what) const {
    if (!badValuesReported_.emplace(key).second) return;
    std::string line = "settings store " + file_.string() + ": key " + quotedKey(key) + " " + what;
    if (!copyKept_ && db_) {
        copyKept_ = true;
        std::string copiedTo;
        std::string error;
        if (keepCopyAside(copiedTo, error))
            line += "; the file as it was is kept in " + copiedTo;
        else
            line += "; no copy of the file as it was could be kept (" + error + ")";
    }
    Log::error(line);
}

// Statements go first: sqlite3_close refuses with SQLITE_BUSY while one is left.
void SettingsStore::closeDatabase() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// The flush has to come before closeDatabase, and it may wait for a lock, since no later write can
// pick up what fails here. A second call finds db_ null and writes nothing.
void SettingsStore::close() {
    if (db_ && writable_ && !unsaved_.empty()) {
        sqlite3_busy_timeout(db_, closingBusyMilliseconds);
        if (!flush())
            Log::error("settings store " + file_.string() + ": " + std::to_string(unsaved_.size()) +
                       " values saved this run could not be written");
    }
    closeDatabase();
    writable_ = false;
}

// For a condition not expected to pass in this run: with writable_ false, setInt no longer queues
// keys and flush does not try.
void SettingsStore::stopWriting(std::string_view reason) {
    writable_ = false;
    if (failureReported_) return;
    failureReported_ = true;
    Log::error("settings store " + file_.string() + " cannot be written (" + std::string(reason) +
               "); progress of this run is kept in memory only");
}

// For a failure that may pass: writable_ is left alone, so the next setInt tries again. failing_
// remembers it for the message on recovery, even when failureReported_ keeps the error line from
// being repeated.
void SettingsStore::reportWriteFailure(std::string_view reason) {
    failing_ = true;
    if (failureReported_) return;
    failureReported_ = true;
    Log::error("settings store " + file_.string() + " could not be written (" + std::string(reason) +
               "); the progress is kept in memory and written as soon as the file takes it");
}

void SettingsStore::reportWritesRecovered() {
    if (!failing_) return;
    failing_ = false;
    Log::info("settings store " + file_.string() + " is written again; nothing saved was lost");
}

// Prepares each SQL text once and keeps it until closeDatabase. A failed prepare is not kept, so a
// select that failed for want of the table works once flush has made it. Callers must reset the
// statement, as the next user gets the same one.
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
    return getInt(key, defaultValue, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()});
}

// A value set in this run is returned as it is, without applying the range. A stored one is fitted
// to it: with 0 to 100 and a default of 50, a stored 250 gives 100, a stored text gives 50, and a
// missing key gives 50 without a report.
int SettingsStore::getInt(std::string_view key, int defaultValue, IntRange range) const {
    if (auto it = written_.find(key); it != written_.end()) return it->second;
    sqlite3_stmt* select = statement(selectValueSql);
    if (!select) return defaultValue;

    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int result = defaultValue;
    int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) {
        sqlite3_int64 stored = sqlite3_column_int64(select, 0);
        if (sqlite3_column_type(select, 0) != SQLITE_INTEGER || stored < std::numeric_limits<int>::min() ||
            stored > std::numeric_limits<int>::max()) {
            reportBadValue(key, "does not hold a whole number in range; using " + std::to_string(defaultValue));
        } else if (stored < range.min || stored > range.max) {
            result = static_cast<int>(stored < range.min ? range.min : range.max);
            reportBadValue(key, "holds " + std::to_string(stored) + ", outside " + std::to_string(range.min) + " to " +
                                    std::to_string(range.max) + "; using " + std::to_string(result));
        } else {
            result = static_cast<int>(stored);
        }
    } else if (rc != SQLITE_DONE && !readFailureReported_) {
        readFailureReported_ = true;
        Log::error("settings store " + file_.string() + " cannot be read (" + sqlite3_errmsg(db_) +
                   "); using defaults");
    }
    // A select left on its row keeps its read transaction open, which would get in the way of
    // later writes or of the log's checkpoint.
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
    if (events_) events_->push({.kind = eventKind(EngineEvent::saved), .first = value, .text = events_->keep(key)});
    if (!db_ || !writable_) return;
    unsaved_.emplace(key);
    flush();
}

// Writes all waiting keys or none of them. On failure unsaved_ is left whole, so the next call
// tries each key again with its latest value.
bool SettingsStore::flush() {
    if (!db_ || !writable_) return unsaved_.empty();
    if (unsaved_.empty()) return true;
    // One value is one autocommit statement; what failures left behind goes in one transaction
    // with it, so the file never holds half of it.
    const bool together = unsaved_.size() > 1 || settingsTableMissing_;
    std::string reason;
    // IMMEDIATE takes the write lock at the start, so another program's lock shows here and not
    // halfway through the values.
    bool ok = !together || execute("BEGIN IMMEDIATE", reason);
    if (ok && settingsTableMissing_) ok = createSettingsTable(reason);
    // Prepared after the table is made, since an upsert on a missing table cannot be prepared.
    sqlite3_stmt* upsert = ok ? statement(upsertValueSql) : nullptr;
    if (ok && !upsert) {
        reason = sqlite3_errmsg(db_);
        ok = false;
    }
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
        const std::string& key = *it;
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert, 2, written_.find(key)->second);
        // Alone, the statement is its own transaction, committed when it returns.
        int rc = sqlite3_step(upsert);
        if (rc != SQLITE_DONE) {
            reason = sqlite3_errmsg(db_);
            ok = false;
        }
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
    }
    if (ok && together) ok = execute("COMMIT", reason);
    if (!ok) {
        // SQLite ends the transaction itself after some errors, such as a full disk; autocommit is
        // back on then, and a ROLLBACK would fail.
        if (together && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        reportWriteFailure(reason);
        return false;
    }
    // Cleared only after the commit, because a rollback takes the new table away too.
    settingsTableMissing_ = false;
    unsaved_.clear();
    reportWritesRecovered();
    return true;
}

// An empty unsaved_ is not enough: without a writable file setInt does not queue keys, though the
// values are in memory only.
bool SettingsStore::persistent() const { return db_ && writable_ && unsaved_.empty(); }

const fs::path& SettingsStore::file() const { return file_; }

// The path is empty when neither variable is usable, and open then keeps to memory. With only
// HOME=/home/player, the file is /home/player/.local/share/boxdive/progress.db.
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
