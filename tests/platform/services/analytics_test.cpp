/*
 * Drives the queue of level reports through a real SettingsStore and checks what comes back.
 * Reports enter through levelStarted and levelFinished, are read oldest first with pending, and
 * leave through acknowledge, which drops the report with the given id and the older ones. Where a
 * test closes and reopens, inner scopes end the first store and queue, so the second pair sees
 * only what reached the disk. Failures are seen through the Log history, which is shared by the
 * whole process and emptied around each test.
 */
#include "platform/services/analytics.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/app/trace_event_json.h"
#include "platform/core/frame_events.h"
#include "platform/core/log.h"
#include "platform/services/settings_store.h"
#include "platform/services/temp_dir.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

class AnalyticsTest : public testing::Test {
protected:
    void SetUp() override {
        // Quiet mode and history are global to Log, so TearDown has to undo both or later tests
        // would inherit them.
        Log::setQuiet(true);
        Log::clearHistory();
    }
    void TearDown() override {
        Log::clearHistory();
        Log::setQuiet(false);
    }

    size_t errorCount() const {
        size_t count = 0;
        for (const Log::Line& line : Log::history()) count += line.error ? 1 : 0;
        return count;
    }

    // Must stay above file: members are initialised in declaration order, and the path of file is
    // built from dir.
    TempDir dir;
    fs::path file = dir / "progress.db";
};

TEST_F(AnalyticsTest, QueueSurvivesReopenAndDrainsInOrder) {
    {
        SettingsStore store(file);
        Analytics analytics(store);
        analytics.levelStarted("LV_1", 0.5);
        // After the level come completed, score and time, so 12 is read back below as the score
        // and 31.25 as the time.
        analytics.levelFinished("LV_1", true, 12, 31.25);
        analytics.levelStarted("LV_2", 40);
        analytics.levelFinished("LV_2", false, 3.5, 52);
    }
    // Declared outside the scope so that the acknowledged id can still be compared with the ids
    // read after the next reopen.
    int64_t secondId = 0;
    {
        SettingsStore store(file);
        Analytics analytics(store);
        std::vector<AnalyticsReport> queued = analytics.pending();
        ASSERT_EQ(queued.size(), 4u);
        EXPECT_EQ(queued[0].kind, "started");
        EXPECT_EQ(queued[0].level, "LV_1");
        EXPECT_FALSE(queued[0].completed.has_value());
        EXPECT_FALSE(queued[0].score.has_value());
        EXPECT_DOUBLE_EQ(queued[0].time, 0.5);
        EXPECT_EQ(queued[1].kind, "finished");
        EXPECT_EQ(queued[1].completed, std::optional<bool>(true));
        EXPECT_EQ(queued[1].score, std::optional<double>(12));
        EXPECT_DOUBLE_EQ(queued[1].time, 31.25);
        EXPECT_EQ(queued[2].level, "LV_2");
        EXPECT_EQ(queued[3].completed, std::optional<bool>(false));
        EXPECT_EQ(queued[3].score, std::optional<double>(3.5));
        // Ids must rise strictly, because acknowledge names a whole stretch of the queue by its
        // last id.
        for (size_t i = 1; i < queued.size(); ++i) EXPECT_LT(queued[i - 1].id, queued[i].id);

        secondId = queued[1].id;
        // The second of four ids takes the first report with it, which leaves the two reports for
        // LV_2.
        analytics.acknowledge(secondId);
        queued = analytics.pending();
        ASSERT_EQ(queued.size(), 2u);
        EXPECT_EQ(queued[0].level, "LV_2");
        EXPECT_EQ(queued[0].kind, "started");
        analytics.levelStarted("LV_3", 60);
    }
    SettingsStore store(file);
    Analytics analytics(store);
    std::vector<AnalyticsReport> queued = analytics.pending();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0].level, "LV_2");
    EXPECT_EQ(queued[2].level, "LV_3");
    // Ids keep their order across runs: what is left still lies above the id acknowledged earlier.
    EXPECT_GT(queued[0].id, secondId);
    analytics.acknowledge(queued[2].id);
    EXPECT_TRUE(analytics.pending().empty());
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(AnalyticsTest, ReportsAreTracedWithWholeScoresWrittenAsIntegers) {
    FrameEvents events;
    SettingsStore store(file);
    Analytics analytics(store, &events);
    analytics.levelStarted("LV_1", 0);
    analytics.levelFinished("LV_1", true, 12, 30);
    analytics.levelFinished("LV_0", false, 2.5, 30);
    ASSERT_EQ(events.size(), 3u);
    const nlohmann::ordered_json recorded = traceEventsJson(events, nullptr);
    EXPECT_EQ(recorded[0], (nlohmann::ordered_json{{"type", "analytics"}, {"report", "started"}, {"level", "LV_1"}}));
    // The text is compared because the JSON library holds 12 and 12.0 to be equal; only dump shows
    // that a whole score is written without a fraction, while 2.5 keeps its own.
    EXPECT_EQ(recorded[1].dump(),
              R"({"type":"analytics","report":"finished","level":"LV_1","completed":true,"score":12})");
    EXPECT_EQ(recorded[2].dump(),
              R"({"type":"analytics","report":"finished","level":"LV_0","completed":false,"score":2.5})");
}

TEST_F(AnalyticsTest, WithoutAWritableStoreReportsQueueInMemory) {
    // A regular file stands where the path needs a folder, so the store cannot make its database
    // and works from memory.
    test::writeFile(dir / "blocker", "not a folder");
    FrameEvents events;
    SettingsStore store(dir / "blocker" / "progress.db");
    ASSERT_FALSE(store.persistent());
    Analytics analytics(store, &events);
    analytics.levelStarted("LV_4", 1);
    analytics.levelFinished("LV_4", false, 7, 9);
    analytics.levelStarted("LV_4", 12);
    std::vector<AnalyticsReport> queued = analytics.pending();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[1].kind, "finished");
    EXPECT_EQ(queued[1].score, std::optional<double>(7));
    EXPECT_LT(queued[0].id, queued[1].id);
    EXPECT_LT(queued[1].id, queued[2].id);
    // The middle id removes itself and the older start; the start at time 12 remains.
    analytics.acknowledge(queued[1].id);
    queued = analytics.pending();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_DOUBLE_EQ(queued[0].time, 12);
    // Acknowledging leaves the trace alone: it still holds one event for each of the three
    // reports.
    EXPECT_EQ(events.size(), 3u);
    // The store's own failure was the only thing reported.
    EXPECT_EQ(errorCount(), 1u);
}

TEST_F(AnalyticsTest, QueueTableOfAnotherShapeKeepsReportsInMemoryButProgressOnDisk) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The table has the expected name but a single payload column, so the queue cannot use it.
        ASSERT_EQ(
            sqlite3_exec(db, "CREATE TABLE analytics_queue(payload BLOB); INSERT INTO analytics_queue VALUES(x'00');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    {
        SettingsStore store(file);
        Analytics analytics(store);
        // The mismatch is reported before the first report is added, in one line that names both
        // the table and the file.
        ASSERT_EQ(errorCount(), 1u);
        EXPECT_NE(Log::history().back().text.find("analytics_queue"), std::string::npos);
        EXPECT_NE(Log::history().back().text.find(file.string()), std::string::npos);
        analytics.levelStarted("LV_1", 0);
        ASSERT_EQ(analytics.pending().size(), 1u);
        // The settings live in the same database file, and the unusable queue table must not stop
        // them from being saved.
        store.setInt("coinsNumber", 10);
        EXPECT_TRUE(store.persistent());
    }
    EXPECT_EQ(SettingsStore(file).getInt("coinsNumber", 0), 10);
}

TEST_F(AnalyticsTest, QueueKeepsTheNewestReportsAndCountsTheDroppedOnes) {
    struct Case {
        const char* name;
        bool writable;
    };
    // The limit must work alike with and without a database, so both cases run the same steps.
    const Case cases[] = {{"in the database", true}, {"in memory", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        test::writeFile(caseDir / "blocker", "not a folder");
        const fs::path place = c.writable ? caseDir / "progress.db" : caseDir / "blocker" / "progress.db";
        {
            SettingsStore store(place);
            // The last argument is the most reports the queue keeps. Five starts against a limit
            // of 3 push out LV_1 and LV_2, so LV_3 to LV_5 stay and dropped gives 2.
            Analytics analytics(store, nullptr, 3);
            for (int n = 1; n <= 5; ++n) analytics.levelStarted("LV_" + std::to_string(n), n);
            std::vector<AnalyticsReport> queued = analytics.pending();
            ASSERT_EQ(queued.size(), 3u);
            EXPECT_EQ(queued[0].level, "LV_3");
            EXPECT_EQ(queued[2].level, "LV_5");
            EXPECT_EQ(analytics.dropped(), 2);
            // The second argument is taken off the dropped count: 2 - 1 leaves 1.
            analytics.acknowledge(queued[0].id, 1);
            EXPECT_EQ(analytics.pending().size(), 2u);
            EXPECT_EQ(analytics.dropped(), 1);
        }
        // Reports held in memory end with their store, so there is nothing to reopen.
        if (!c.writable) continue;
        SettingsStore store(place);
        Analytics analytics(store, nullptr, 3);
        // The rest of the dropped count is kept in the database along with the reports.
        EXPECT_EQ(analytics.dropped(), 1);
        std::vector<AnalyticsReport> queued = analytics.pending();
        ASSERT_EQ(queued.size(), 2u);
        EXPECT_EQ(queued[0].level, "LV_4");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(place.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        // Counts the rows directly, since pending alone would not show old rows left behind in the
        // table.
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM analytics_queue", -1, &count, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count, 0), 2) << "the table holds no more than it offers";
        sqlite3_finalize(count);
        sqlite3_close(db);
    }
    EXPECT_EQ(errorCount(), 1u) << "only the store in memory was reported";
}

TEST_F(AnalyticsTest, ReportLostToAnotherProgramsLockIsWrittenWithTheNextOne) {
    {
        SettingsStore store(file);
        Analytics analytics(store);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, so the report below cannot be written
        // while this connection holds it.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        analytics.levelStarted("LV_1", 1);
        // The refused report is still offered from memory.
        EXPECT_EQ(analytics.pending().size(), 1u);
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        // With the lock gone, this report's write also carries the start that waited, and in the
        // right order.
        analytics.levelFinished("LV_1", true, 50, 20);
    }
    SettingsStore store(file);
    Analytics analytics(store);
    std::vector<AnalyticsReport> queued = analytics.pending();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].kind, "started");
    EXPECT_EQ(queued[1].kind, "finished");
    EXPECT_LT(queued[0].id, queued[1].id);
    EXPECT_EQ(errorCount(), 1u);
}

}  // namespace
}  // namespace bd
