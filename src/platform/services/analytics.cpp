#include "platform/services/analytics.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/trace_events.h"
#include "platform/services/settings_store.h"
#include "platform/services/trace_values.h"

namespace bd {
namespace {

constexpr const char* insertSql =
    "INSERT INTO analytics_queue(kind, level, completed, score, time) VALUES(?1, ?2, ?3, ?4, ?5)";
constexpr const char* selectSql =
    "SELECT id, kind, level, completed, score, time FROM analytics_queue WHERE id > ?1 ORDER BY id";
constexpr const char* deleteSql = "DELETE FROM analytics_queue WHERE id <= ?1";

struct Column {
    const char* name;
    const char* type;
};
constexpr Column queueColumns[] = {{"id", "INTEGER"},     {"kind", "TEXT"},  {"level", "TEXT"},
                                   {"completed", "INTEGER"}, {"score", "REAL"}, {"time", "REAL"}};

bool sameName(const unsigned char* text, const char* expected) {
    return text && sqlite3_stricmp(reinterpret_cast<const char*>(text), expected) == 0;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, column)) : "";
}

}  // namespace

Analytics::Analytics(SettingsStore& store, TraceEvents* events) : store_(store), events_(events) {
    prepareTable();
}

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
        if (columns < std::size(queueColumns)) {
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
        tableReady_ = true;
    } else if (store_.persistent()) {
        char* message = nullptr;
        if (sqlite3_exec(db,
                         "CREATE TABLE analytics_queue(id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT, "
                         "level TEXT, completed INTEGER, score REAL, time REAL)",
                         nullptr, nullptr, &message) != SQLITE_OK) {
            store_.failWrites(message ? message : sqlite3_errmsg(db));
            sqlite3_free(message);
            return;
        }
        tableReady_ = true;
    }

    // Reports kept in memory later in the run still sort after the queued ones.
    sqlite3_stmt* last = nullptr;
    if (tableReady_ &&
        sqlite3_prepare_v2(db, "SELECT coalesce(max(id), 0) FROM analytics_queue", -1, &last, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(last) == SQLITE_ROW) {
        nextMemoryId_ = sqlite3_column_int64(last, 0) + 1;
    }
    sqlite3_finalize(last);
}

bool Analytics::canRead() const { return tableReady_ && store_.db_; }

void Analytics::append(AnalyticsReport report) {
    if (tableReady_ && store_.persistent()) {
        if (sqlite3_stmt* insert = store_.statement(insertSql)) {
            sqlite3_bind_text(insert, 1, report.kind.data(), static_cast<int>(report.kind.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, report.level.data(), static_cast<int>(report.level.size()),
                              SQLITE_TRANSIENT);
            if (report.completed) sqlite3_bind_int(insert, 3, *report.completed ? 1 : 0);
            if (report.score) sqlite3_bind_double(insert, 4, *report.score);
            sqlite3_bind_double(insert, 5, report.time);
            int rc = sqlite3_step(insert);
            std::string reason = rc == SQLITE_DONE ? "" : sqlite3_errmsg(store_.db_);
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
            if (rc == SQLITE_DONE) {
                nextMemoryId_ = std::max<int64_t>(nextMemoryId_, sqlite3_last_insert_rowid(store_.db_) + 1);
                return;
            }
            store_.failWrites(reason);
        } else {
            store_.failWrites(sqlite3_errmsg(store_.db_));
        }
    }
    report.id = nextMemoryId_++;
    inMemory_.push_back(std::move(report));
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
            if (sqlite3_column_type(select, 3) != SQLITE_NULL) report.completed = sqlite3_column_int(select, 3) != 0;
            if (sqlite3_column_type(select, 4) != SQLITE_NULL) report.score = sqlite3_column_double(select, 4);
            report.time = sqlite3_column_double(select, 5);
            reports.push_back(std::move(report));
        }
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
    }
    reports.insert(reports.end(), inMemory_.begin(), inMemory_.end());
    return reports;
}

void Analytics::acknowledge(int64_t upToId) {
    // Remembered too, so what was sent is not offered again when the delete cannot be written.
    acknowledgedUpTo_ = std::max(acknowledgedUpTo_, upToId);
    std::erase_if(inMemory_, [upToId](const AnalyticsReport& report) { return report.id <= upToId; });
    if (!tableReady_ || !store_.persistent()) return;
    sqlite3_stmt* remove = store_.statement(deleteSql);
    if (!remove) {
        store_.failWrites(sqlite3_errmsg(store_.db_));
        return;
    }
    sqlite3_bind_int64(remove, 1, upToId);
    int rc = sqlite3_step(remove);
    std::string reason = rc == SQLITE_DONE ? "" : sqlite3_errmsg(store_.db_);
    sqlite3_reset(remove);
    sqlite3_clear_bindings(remove);
    if (rc != SQLITE_DONE) store_.failWrites(reason);
}

}  // namespace bd
