/*
 * Keeps the report queue in an SQLite table inside the settings store's database. The constructor
 * checks or creates the table and picks up the next id and the counts from it; if that fails,
 * reports stay in memory. flush() then writes what waits: the acknowledgement, the reports in
 * memory, the trimming to the capacity and the count of dropped reports. It clears the waiting
 * state only once all of it went through, so a failed flush can be repeated. pending() reads the
 * table first and the memory after it, which keeps the reports in id order.
 */
#include "platform/services/analytics.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/frame_events.h"
#include "platform/core/log.h"
#include "platform/services/settings_store.h"
#include "platform/services/trace_values.h"

namespace bd {
namespace {

constexpr const char* insertSql =
    "INSERT INTO analytics_queue(id, kind, level, completed, score, time) VALUES(?1, ?2, ?3, ?4, ?5, ?6)";
constexpr const char* dropOldestSql =
    "DELETE FROM analytics_queue WHERE id IN (SELECT id FROM analytics_queue ORDER BY id LIMIT ?1)";
// The count of dropped reports sits beside the progress, under a key of its own.
constexpr const char* droppedKey = "analyticsDroppedReports";
constexpr const char* saveDroppedSql =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// The lower bound skips rows that were acknowledged but whose delete has not been written yet.
constexpr const char* selectSql =
    "SELECT id, kind, level, completed, score, time FROM analytics_queue WHERE id > ?1 ORDER BY id";
constexpr const char* deleteSql = "DELETE FROM analytics_queue WHERE id <= ?1";

struct Column {
    const char* name;
    const char* type;
};
// In table order, and the same as in the CREATE TABLE of prepareTable(): if the two differ, a
// table made by one run is refused by the next.
constexpr Column queueColumns[] = {{"id", "INTEGER"},        {"kind", "TEXT"},  {"level", "TEXT"},
                                   {"completed", "INTEGER"}, {"score", "REAL"}, {"time", "REAL"}};

// Ignores ASCII case, as SQL does for names and types; a null text matches nothing.
bool sameName(const unsigned char* text, const char* expected) {
    return text && sqlite3_stricmp(reinterpret_cast<const char*>(text), expected) == 0;
}

// The text is fetched before its length, so the byte count is that of the UTF-8 form. NULL becomes
// an empty string.
std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, column)) : "";
}

}  // namespace

Analytics::Analytics(SettingsStore& store, FrameEvents* events, std::size_t capacity)
    : store_(store), events_(events), capacity_(capacity < 1 ? 1 : capacity) {
    prepareTable();
}

Analytics::~Analytics() {
    if (!inMemory_.empty() || acknowledgeUnsaved_ || droppedUnsaved_) flush();
}

// An early return leaves tableReady_ false, which turns canRead() and canWrite() off for the whole
// run.
void Analytics::prepareTable() {
    sqlite3* db = store_.db_;
    if (!db) return;

    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(analytics_queue)", -1, &info, nullptr) != SQLITE_OK) {
        sqlite3_finalize(info);
        return;
    }
    size_t columns = 0;
    bool rightShape = true;
    while (sqlite3_step(info) == SQLITE_ROW) {
        // Columns past the expected ones are only counted; the comparison of the count refuses the
        // table then.
        if (columns < std::size(queueColumns)) {
            // Fields 1, 2 and 5 of a row are the name, the type and the place in the primary key;
            // place 1 must be found at id and at no other column.
            rightShape = rightShape && sameName(sqlite3_column_text(info, 1), queueColumns[columns].name) &&
                         sameName(sqlite3_column_text(info, 2), queueColumns[columns].type) &&
                         (sqlite3_column_int(info, 5) == 1) == (columns == 0);
        }
        ++columns;
    }
    sqlite3_finalize(info);

    if (columns > 0) {
        if (!rightShape || columns != std::size(queueColumns)) {
            // The progress in the same file is fine; only the reports stay in memory.
            Log::error("settings store " + store_.file().string() +
                       ": its analytics_queue table has unexpected columns; analytics reports of this run "
                       "are kept in memory only");
            return;
        }
        // Set for a read-only store too: its queued reports can still be listed, while canWrite()
        // asks for writable_ as well.
        tableReady_ = true;
    } else if (store_.db_ && store_.writable_) {
        char* message = nullptr;
        if (sqlite3_exec(db,
                         "CREATE TABLE analytics_queue(id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT, "
                         "level TEXT, completed INTEGER, score REAL, time REAL)",
                         nullptr, nullptr, &message) != SQLITE_OK) {
            // The message belongs to SQLite's allocator, so it is freed only after it has been
            // passed on.
            store_.stopWriting(message ? message : sqlite3_errmsg(db));
            sqlite3_free(message);
            return;
        }
        tableReady_ = true;
    }

    // Reports kept in memory later in the run still sort after the queued ones.
    sqlite3_stmt* last = nullptr;
    if (tableReady_ &&
        sqlite3_prepare_v2(db, "SELECT coalesce(max(id), 0), count(*) FROM analytics_queue", -1, &last, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(last) == SQLITE_ROW) {
        // With 7 as the highest id the next report gets 8; an empty table gives 0, so ids begin at
        // 1.
        nextId_ = sqlite3_column_int64(last, 0) + 1;
        onDisk_ = static_cast<size_t>(sqlite3_column_int64(last, 1));
    }
    sqlite3_finalize(last);
    dropped_ = store_.getInt(droppedKey, 0, {0, std::numeric_limits<int>::max()});
}

bool Analytics::canRead() const { return tableReady_ && store_.db_; }

bool Analytics::canWrite() const { return tableReady_ && store_.db_ && store_.writable_; }

// Returns true only when nothing is left waiting; append() relies on a false to bound the memory
// itself.
bool Analytics::flush() {
    if (!canWrite()) return inMemory_.empty() && !acknowledgeUnsaved_ && !droppedUnsaved_;
    sqlite3* db = store_.db_;
    // Beyond the capacity the oldest go: those in memory only when the table holds none.
    while (onDisk_ == 0 && inMemory_.size() > capacity_) dropOldestInMemory();
    // With a capacity of 1000, 998 rows and 5 reports in memory the excess is 3. The comparison
    // comes first because the sizes are unsigned and would wrap below zero.
    const size_t excess = onDisk_ + inMemory_.size() > capacity_ ? onDisk_ + inMemory_.size() - capacity_ : 0;
    const bool trims = excess > 0;
    // Set before the early return below, so a table over the capacity is trimmed even when nothing
    // else waits.
    if (trims) droppedUnsaved_ = true;
    // The usual case, one report, is one autocommit statement.
    const bool together = inMemory_.size() + (acknowledgeUnsaved_ ? 1 : 0) + (droppedUnsaved_ ? 1 : 0) > 1;
    if (inMemory_.empty() && !acknowledgeUnsaved_ && !droppedUnsaved_) return true;

    std::string reason;
    // IMMEDIATE takes the write lock at once, so a locked database shows up here, before any
    // statement has run.
    bool ok = !together || store_.execute("BEGIN IMMEDIATE", reason);
    // After the first failure the remaining calls do nothing, which keeps the first reason for the
    // log.
    auto run = [&](sqlite3_stmt* stmt) {
        if (!ok) return;
        if (!stmt) {
            reason = sqlite3_errmsg(db);
            ok = false;
            return;
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            reason = sqlite3_errmsg(db);
            ok = false;
        }
        sqlite3_reset(stmt);
        // A reset alone keeps the bound values, and the next report may leave completed and score
        // unbound.
        sqlite3_clear_bindings(stmt);
    };
    if (acknowledgeUnsaved_) {
        sqlite3_stmt* remove = store_.statement(deleteSql);
        if (remove) sqlite3_bind_int64(remove, 1, acknowledgedUpTo_);
        run(remove);
    }
    // Must be read before the inserts, since sqlite3_changes() tells only of the latest statement;
    // after a failed delete it would still hold an older count.
    const size_t removedByAcknowledge = ok && acknowledgeUnsaved_ ? static_cast<size_t>(sqlite3_changes(db)) : 0;
    for (const AnalyticsReport& report : inMemory_) {
        sqlite3_stmt* insert = store_.statement(insertSql);
        if (insert) {
            sqlite3_bind_int64(insert, 1, report.id);
            sqlite3_bind_text(insert, 2, report.kind.data(), static_cast<int>(report.kind.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, report.level.data(), static_cast<int>(report.level.size()), SQLITE_TRANSIENT);
            // Left unbound, the column is stored as NULL, which pending() turns back into an empty
            // optional.
            if (report.completed) sqlite3_bind_int(insert, 4, *report.completed ? 1 : 0);
            if (report.score) sqlite3_bind_double(insert, 5, *report.score);
            sqlite3_bind_double(insert, 6, report.time);
        }
        run(insert);
    }
    size_t trimmed = 0;
    // Runs after the inserts because the excess was counted with them.
    if (trims) {
        sqlite3_stmt* trim = store_.statement(dropOldestSql);
        if (trim) sqlite3_bind_int64(trim, 1, static_cast<sqlite3_int64>(excess));
        run(trim);
        trimmed = ok ? static_cast<size_t>(sqlite3_changes(db)) : 0;
    }
    // Held apart from dropped_ until the end, so a rollback does not leave the trimmed rows
    // counted.
    const int64_t droppedAfter = dropped_ + static_cast<int64_t>(trimmed);
    if (droppedUnsaved_) {
        sqlite3_stmt* save = store_.statement(saveDroppedSql);
        if (save) {
            sqlite3_bind_text(save, 1, droppedKey, -1, SQLITE_STATIC);
            // Capped at the largest int, the same upper limit prepareTable() reads it back with.
            sqlite3_bind_int64(save, 2, std::min<int64_t>(droppedAfter, std::numeric_limits<int>::max()));
        }
        run(save);
    }
    if (ok && together) ok = store_.execute("COMMIT", reason);
    if (!ok) {
        // Some errors make SQLite roll back by itself; autocommit is still off only while the
        // transaction is open, and leaving it open would draw later writes on this connection into
        // it.
        if (together && sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        store_.reportWriteFailure(reason);
        return false;
    }
    // 998 rows plus 5 written less 3 trimmed gives 1000; the min keeps the unsigned result from
    // going below zero.
    onDisk_ = onDisk_ + inMemory_.size() - std::min(onDisk_ + inMemory_.size(), removedByAcknowledge + trimmed);
    dropped_ = droppedAfter;
    inMemory_.clear();
    acknowledgeUnsaved_ = false;
    droppedUnsaved_ = false;
    return true;
}

std::vector<AnalyticsReport> Analytics::pending() const {
    std::vector<AnalyticsReport> reports;
    if (sqlite3_stmt* select = canRead() ? store_.statement(selectSql) : nullptr) {
        sqlite3_bind_int64(select, 1, acknowledgedUpTo_);
        while (sqlite3_step(select) == SQLITE_ROW) {
            AnalyticsReport report;
            report.id = sqlite3_column_int64(select, 0);
            report.kind = columnText(select, 1);
            report.level = columnText(select, 2);
            // Asked for first, because reading a NULL as a number gives 0, the same as a level not
            // completed.
            if (sqlite3_column_type(select, 3) != SQLITE_NULL) report.completed = sqlite3_column_int(select, 3) != 0;
            if (sqlite3_column_type(select, 4) != SQLITE_NULL) report.score = sqlite3_column_double(select, 4);
            report.time = sqlite3_column_double(select, 5);
            reports.push_back(std::move(report));
        }
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
    }
    reports.insert(reports.end(), inMemory_.begin(), inMemory_.end());
    // While the table cannot be trimmed, the oldest there are left out here.
    if (reports.size() > capacity_)
        reports.erase(reports.begin(), reports.end() - static_cast<std::ptrdiff_t>(capacity_));
    return reports;
}

}  // namespace bd
