/*
 * Checks a store of named integers kept in an SQLite file, and above all what it does when that
 * file cannot be used as it is. Values go in through setInt and come out through getInt;
 * persistent tells whether they are reaching the disk or only memory. Many tests first spoil the
 * file, its folder or the disk, often through a raw SQLite connection, then open a store and read
 * the values, the files left in the folder and the logged errors. A last store opened on the same
 * path shows what was really saved.
 */
#include "platform/services/settings_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

#include "platform/app/trace_event_json.h"
#include "platform/core/frame_events.h"
#include "platform/core/log.h"
#include "platform/services/temp_dir.h"
#include "platform/services/unprivileged.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Appends to the file name without a separator: progress.db and -shm give progress.db-shm, where
// the / operator would name a child of progress.db.
fs::path withSuffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

// Uses its own connection, so tests can build files that the store itself would not write. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    // The message stays null when the SQL succeeds, and sqlite3_free accepts null.
    sqlite3_free(message);
    sqlite3_close(db);
}

// Every row of the settings table as SQL literals, for comparing two files' contents.
std::string quotedValues(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string rows;
    // Read-only mode keeps a missing file from being created; the result is then an empty string.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        // quote keeps the types apart, so the text 'lots', the real 2.5, a blob and NULL each look
        // different. Sorting by key makes the result independent of the order of the rows.
        if (sqlite3_prepare_v2(db, "SELECT key || '=' || quote(value) FROM settings ORDER BY key", -1, &select,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(select) == SQLITE_ROW)
                rows += reinterpret_cast<const char*>(sqlite3_column_text(select, 0)) + std::string(";");
        sqlite3_finalize(select);
    }
    // SQLite usually hands back a connection even when opening fails, so it is closed on both
    // paths.
    sqlite3_close(db);
    return rows;
}

// Returns copies of the texts, which stay usable after the history is cleared.
std::vector<std::string> loggedErrors() {
    std::vector<std::string> errors;
    for (const Log::Line& line : Log::history())
        if (line.error) errors.push_back(line.text);
    return errors;
}

// Tries a real file instead of reading the permission bits, because those bits do not hold back
// root.
bool canCreateFileIn(const fs::path& folder) {
    fs::path probe = folder / "probe";
    int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0) return false;
    ::close(fd);
    fs::remove(probe);
    return true;
}

// Gives each test its own folder and an empty log history. No database exists at file until a test
// makes one.
class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        Log::clearHistory();
    }
    void TearDown() override {
        Log::clearHistory();
        Log::setQuiet(false);
    }

    TempDir dir;
    fs::path file = dir / "progress.db";
};

TEST_F(SettingsStoreTest, ValuesSurviveCloseAndReopenAndUnknownKeysGiveTheDefault) {
    // None of the three folders exists yet, so the store has to create the whole chain before the
    // file.
    fs::path nested = dir / "not" / "yet" / "there" / "progress.db";
    {
        SettingsStore store(nested);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.getInt("coinsNumber", 0), 0);
        EXPECT_EQ(store.getInt("isDay", 1), 1);
        EXPECT_FALSE(store.hasKey("coinsNumber"));
        store.setInt("coinsNumber", 100);
        // A second save under the same key replaces the first, so 125 is what must survive.
        store.setInt("coinsNumber", 125);
        store.setInt("isDay", 0);
        store.setInt("highScore_0", -7);
        EXPECT_EQ(store.getInt("coinsNumber", 0), 125);
    }
    SettingsStore reopened(nested);
    EXPECT_TRUE(reopened.persistent());
    EXPECT_EQ(reopened.getInt("coinsNumber", 0), 125);
    EXPECT_EQ(reopened.getInt("isDay", 1), 0);
    EXPECT_EQ(reopened.getInt("highScore_0", 0), -7);
    EXPECT_TRUE(reopened.hasKey("isDay"));
    EXPECT_FALSE(reopened.hasKey("highScore_1"));
    // A default is only handed back and not stored: hasKey was false just before, and the caller's
    // 42 is returned.
    EXPECT_EQ(reopened.getInt("highScore_1", 42), 42);
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(SettingsStoreTest, EverySaveIsTraced) {
    FrameEvents events;
    SettingsStore store(file, &events);
    store.setInt("unlockedLevelNumber", 2);
    store.setInt("timesPlayed", 1);
    ASSERT_EQ(events.size(), 2u);
    const nlohmann::ordered_json traced = traceEventsJson(events, nullptr);
    EXPECT_EQ(traced[0], (nlohmann::ordered_json{{"type", "saved"}, {"key", "unlockedLevelNumber"}, {"value", 2}}));
    EXPECT_EQ(traced[1], (nlohmann::ordered_json{{"type", "saved"}, {"key", "timesPlayed"}, {"value", 1}}));
}

TEST_F(SettingsStoreTest, KeysWithQuotesAndAnyBytesAreStoredAsGiven) {
    // Checks that keys are bound as data and not pasted into SQL. The length 3 keeps the zero byte
    // inside one key, and the plain "a" beside it would clash with that key if it were cut at the
    // zero.
    const std::vector<std::string> keys = {
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE settings; --",
        "%_*?",
        "",
        std::string("a\0b", 3),
        "a",
        "\xff\xfe\x80 not utf-8",
        "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",
    };
    FrameEvents events;
    {
        SettingsStore store(file, &events);
        // Each key gets its position plus one, so a 0 read back can only mean that the key was not
        // found.
        for (size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 1);
    }
    SettingsStore reopened(file);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "key #" << i);
        EXPECT_EQ(reopened.getInt(keys[i], 0), static_cast<int>(i) + 1);
    }
    // Only a prefix of a stored key, so it must not match.
    EXPECT_FALSE(reopened.hasKey("it"));
    // The trace must still be writable as JSON text.
    ASSERT_EQ(events.size(), keys.size());
    // By default dump throws on strings that are not valid UTF-8, so the key with raw bytes must
    // have been made printable before it reaches the JSON.
    for (const FrameEvent& event : events) EXPECT_NO_THROW((void)traceEventJson(events, event, nullptr).dump());
    EXPECT_TRUE(loggedErrors().empty());
}

// make writes the spoiled file at the path it is given; name labels the case in failure messages.
struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

TEST_F(SettingsStoreTest, UnreadableFileIsMovedAsideAndAFreshStoreStarted) {
    const std::vector<UnreadableCase> cases = {
        {"garbage bytes",
         [](const fs::path& f) {
             std::string bytes;
             // Gives the same bytes on every run, starting 11, 48, 85, which cannot be taken for
             // the header of an SQLite file.
             for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) & 0xff));
             writeFile(f, bytes);
         }},
        {"a text file", [](const fs::path& f) { writeFile(f, "coinsNumber=125\n"); }},
        {"a truncated database",
         [](const fs::path& f) {
             runSql(f,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL); "
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                    "INSERT INTO settings SELECT printf('highScore_%d%.100c', i, 'x'), i FROM n;");
             // Long keys spread the 400 rows over many pages, so half the file keeps a good header
             // but lacks pages that the header counts.
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"settings table of another shape",
         [](const fs::path& f) {
             // This database is sound in itself; only the columns and the text value do not fit
             // the store.
             runSql(f,
                    "CREATE TABLE settings(key TEXT, value TEXT, note TEXT); "
                    "INSERT INTO settings VALUES('coinsNumber', 'many', 'mine');");
         }},
        {"an index that disagrees with its table",
         [](const fs::path& f) {
             // Page 1 holds the schema, settings and its index take pages 2 and 3, other and its
             // index take 4 and 5. So 8 - 3 = 5 and 8 - 5 = 3 swap the two indexes in one
             // statement.
             runSql(f,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL); "
                    "CREATE TABLE other(key TEXT PRIMARY KEY, value INTEGER NOT NULL); "
                    "INSERT INTO settings VALUES('coinsNumber', 9000); INSERT INTO other VALUES('a', 1); "
                    // The two indexes swap pages (3 and 5): each is a sound tree of the other's keys,
                    // so a lookup of coinsNumber finds nothing while the table holds it.
                    "PRAGMA writable_schema = ON; "
                    "UPDATE sqlite_master SET rootpage = 8 - rootpage "
                    "WHERE name IN ('sqlite_autoindex_settings_1', 'sqlite_autoindex_other_1');");
         }},
        {"settings is a view",
         [](const fs::path& f) {
             // A view answers the same SELECT as a table but takes no inserts, so a trial read
             // alone would not tell them apart.
             runSql(f,
                    "CREATE TABLE t(key TEXT PRIMARY KEY, value INTEGER NOT NULL); "
                    "CREATE VIEW settings AS SELECT key, value FROM t;");
         }},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clearHistory();
        TempDir caseDir;
        fs::path store = caseDir / "progress.db";
        c.make(store);
        // Read before the store opens, to prove later that the file set aside is the same byte for
        // byte.
        const std::string before = readFile(store);
        ASSERT_FALSE(before.empty());
        {
            SettingsStore opened(store);
            EXPECT_TRUE(opened.persistent());
            // Nothing from the old file may come through, not even the 9000 that one case really
            // holds under this key.
            EXPECT_EQ(opened.getInt("coinsNumber", 7), 7);
            opened.setInt("coinsNumber", 9);
        }
        fs::path aside = caseDir / "progress.db.unreadable-1";
        EXPECT_EQ(readFile(aside), before);
        std::vector<std::string> errors = loggedErrors();
        // One line tells the whole story: where the file was and where it went.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(store.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];

        // The fresh store must count as readable: no second error, and the file set aside stays
        // untouched.
        SettingsStore reopened(store);
        EXPECT_EQ(reopened.getInt("coinsNumber", 7), 9);
        EXPECT_EQ(loggedErrors().size(), 1u);
        EXPECT_EQ(readFile(aside), before);
    }
}

TEST_F(SettingsStoreTest, MovingAsideTakesTheNextFreeNameAndTheJournalAlong) {
    writeFile(file, std::string(2048, '\x5a'));
    writeFile(dir / "progress.db-journal", "journal of the garbage");
    writeFile(dir / "progress.db.unreadable-1", "moved aside on an earlier day");
    // Number 2 has only a journal, yet it counts as taken: a database moved to that name would be
    // paired with a journal that is not its own. With 1 taken as well, the next free number is 3.
    writeFile(dir / "progress.db.unreadable-2-journal", "orphan journal of an earlier day");
    {
        SettingsStore store(file);
        EXPECT_TRUE(store.persistent());
        store.setInt("timesPlayed", 3);
    }
    EXPECT_EQ(readFile(dir / "progress.db.unreadable-1"), "moved aside on an earlier day");
    EXPECT_EQ(readFile(dir / "progress.db.unreadable-2-journal"), "orphan journal of an earlier day");
    EXPECT_EQ(readFile(dir / "progress.db.unreadable-3"), std::string(2048, '\x5a'));
    EXPECT_EQ(readFile(dir / "progress.db.unreadable-3-journal"), "journal of the garbage");
    // SQLite finds a journal by the name of its database, so one left here would be taken for the
    // fresh store's.
    EXPECT_FALSE(fs::exists(dir / "progress.db-journal"));
    EXPECT_EQ(SettingsStore(file).getInt("timesPlayed", 0), 3);
}

TEST_F(SettingsStoreTest, FolderThatCannotBeCreatedIsReportedOnceAndValuesLiveInMemory) {
    // A folder below a regular file cannot be made, even by root.
    writeFile(dir / "blocker", "a file, not a folder");
    fs::path unreachable = dir / "blocker" / "boxdive" / "progress.db";
    FrameEvents events;
    {
        SettingsStore store(unreachable, &events);
        EXPECT_FALSE(store.persistent());
        // The path asked for is still given, although nothing could be opened there.
        EXPECT_EQ(store.file(), unreachable);
        EXPECT_EQ(store.getInt("coinsNumber", 5), 5);
        store.setInt("coinsNumber", 10);
        store.setInt("coinsNumber", 20);
        store.setInt("isDay", 0);
        EXPECT_EQ(store.getInt("coinsNumber", 5), 20);
        EXPECT_EQ(store.getInt("isDay", 1), 0);
        EXPECT_TRUE(store.hasKey("isDay"));
        EXPECT_FALSE(store.hasKey("timesPlayed"));
    }
    std::vector<std::string> errors = loggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(unreachable.string()), std::string::npos) << errors[0];
    // Saves are traced even when they stay in memory: three calls of setInt, three events.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(readFile(dir / "blocker"), "a file, not a folder");
}

TEST_F(SettingsStoreTest, ReadOnlyFolderOrFileKeepsOldValuesReadableAndNewOnesInMemory) {
    struct Case {
        const char* name;
        bool folderReadOnly;
        bool fileReadOnly;
    };
    const Case cases[] = {
        {"read-only folder", true, false},
        {"read-only file", false, true},
        {"read-only file in a read-only folder", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        test::runWherePermissionsHold(caseDir.path(), [&](const fs::path& folder) {
            Log::clearHistory();
            const fs::path store = folder / "progress.db";
            {
                SettingsStore first(store);
                first.setInt("coinsNumber", 125);
            }
            if (c.fileReadOnly) fs::permissions(store, fs::perms::owner_read);
            // Keeping the execute bit lets files in the folder still be opened, while without the
            // write bit nothing can be created beside the store.
            if (c.folderReadOnly) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            // Stops the case when the process can write in spite of the permissions, since the
            // checks below would then prove nothing.
            ASSERT_FALSE(canCreateFileIn(folder) && c.folderReadOnly) << "the folder permissions do not hold";
            {
                SettingsStore opened(store);
                EXPECT_FALSE(opened.persistent());
                EXPECT_EQ(opened.getInt("coinsNumber", 0), 125);
                // From here memory lies over the file: the new 130 hides the stored 125, and
                // timesPlayed exists in memory alone.
                opened.setInt("coinsNumber", 130);
                opened.setInt("timesPlayed", 1);
                opened.setInt("timesPlayed", 2);
                EXPECT_EQ(opened.getInt("coinsNumber", 0), 130);
                EXPECT_EQ(opened.getInt("timesPlayed", 0), 2);
            }
            std::vector<std::string> errors = loggedErrors();
            // Three saves could not reach the file, but the trouble is reported once.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(store.string()), std::string::npos) << errors[0];
            fs::permissions(folder, fs::perms::owner_all);
            fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write);
            Log::clearHistory();
            {
                // The first writable run saves again, whatever the read-only one left beside it.
                SettingsStore writable(store);
                EXPECT_TRUE(writable.persistent());
                // The 130 from the read-only run was never written, so the file still gives 125.
                EXPECT_EQ(writable.getInt("coinsNumber", 0), 125);
                writable.setInt("coinsNumber", 140);
            }
            EXPECT_EQ(SettingsStore(store).getInt("coinsNumber", 0), 140);
            EXPECT_EQ(loggedErrors(), std::vector<std::string>{});
            // A file that cannot be written is not a damaged one and must not be moved aside.
            EXPECT_FALSE(fs::exists(folder / "progress.db.unreadable-1"));
        });
    }
}

TEST_F(SettingsStoreTest, SideFilesLeftReadOnlyAreMendedSoTheFirstWritableRunSaves) {
    // What a run of an older build left after reading a read-only store.
    TempDir caseDir;
    test::runWherePermissionsHold(caseDir.path(), [&](const fs::path& folder) {
        Log::clearHistory();
        const fs::path store = folder / "progress.db";
        {
            SettingsStore first(store);
            first.setInt("coinsNumber", 125);
        }
        fs::permissions(store, fs::perms::owner_read);
        {
            sqlite3* reader = nullptr;
            // Reading a database in write-ahead mode needs side files. SQLite gives them the
            // permissions of the database, which is read-only here, and a read-only connection
            // leaves them behind when it closes.
            ASSERT_EQ(sqlite3_open_v2(store.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM settings", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(reader);
        }
        ASSERT_TRUE(fs::exists(withSuffix(store, "-shm"))) << "the reader left no side file to mend";
        // Only the database gets its write permission back; the side files stay read-only, and the
        // store has to deal with them when it opens.
        fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write);
        {
            SettingsStore writable(store);
            writable.setInt("coinsNumber", 140);
        }
        EXPECT_EQ(SettingsStore(store).getInt("coinsNumber", 0), 140);
        EXPECT_EQ(loggedErrors(), std::vector<std::string>{});
    });
}

TEST_F(SettingsStoreTest, StoreOpenedReadOnlyByAnotherProgramStillTakesWrites) {
    // Another program reading the file, in the middle of its read, holds no lock on writers.
    {
        SettingsStore store(file);
        store.setInt("coinsNumber", 1);
    }
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // BEGIN alone takes no lock; the SELECT starts the read, which then stays open until COMMIT.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM settings;", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        SettingsStore store(file);
        store.setInt("coinsNumber", 2);
        EXPECT_TRUE(store.persistent());
    }
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    // Looks again after the reader has gone, to see that the value saved during its read is in the
    // file.
    EXPECT_EQ(SettingsStore(file).getInt("coinsNumber", 0), 2);
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(SettingsStoreTest, WriteLostToAnotherProgramsLockIsWrittenWithTheNextOne) {
    SettingsStore store(file);
    store.setInt("coinsNumber", 10);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock now; a plain BEGIN would hold nothing until its first write,
    // and the saves below would go through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("coinsNumber", 20);
    store.setInt("highScore_2", 300);
    // persistent follows the latest saves and not just the opening: it turns false here and true
    // again once a save gets through.
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.getInt("coinsNumber", 0), 20);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // This save also writes the two that waited, so 20, 300 and 4 all reach the file.
    store.setInt("timesPlayed", 4);
    EXPECT_TRUE(store.persistent());

    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("coinsNumber", 0), 20);
    EXPECT_EQ(reopened.getInt("highScore_2", 0), 300);
    EXPECT_EQ(reopened.getInt("timesPlayed", 0), 4);
    // Two saves were refused, but only the first of them is reported.
    ASSERT_EQ(loggedErrors().size(), 1u);
    EXPECT_NE(loggedErrors()[0].find(file.string()), std::string::npos);
}

TEST_F(SettingsStoreTest, CommitsGoToAWriteAheadLog) {
    SettingsStore store(file);
    store.setInt("coinsNumber", 1);
    // Checked while the store is open, because SQLite normally removes this file when the last
    // connection closes.
    EXPECT_TRUE(fs::exists(dir / "progress.db-wal"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    // Write-ahead mode is recorded in the database file, so an unrelated connection sees it too.
    ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(other);
}

TEST_F(SettingsStoreTest, FolderOrDeviceInPlaceOfTheFileIsLeftAloneAndTheRunGoesOnInMemory) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clearHistory();
        TempDir caseDir;
        const fs::path store = caseDir / "progress.db";
        c.make(store);
        // Looks at the entry itself without opening it, so the check cannot block on the pipe.
        const fs::file_type before = fs::symlink_status(store).type();
        {
            SettingsStore opened(store);
            EXPECT_FALSE(opened.persistent());
            opened.setInt("coinsNumber", 5);
            EXPECT_EQ(opened.getInt("coinsNumber", 0), 5);
        }
        EXPECT_EQ(fs::symlink_status(store).type(), before);
        std::vector<std::string> errors = loggedErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(store.string()), std::string::npos) << errors[0];
    }
}

// Makes every file this process writes stop growing at `bytes`, like a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Once it is
        // ignored, the write fails with an error instead, and SQLite can report that.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit goes back first, so no write can exceed it once the old signal handler is in
        // place again.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(SettingsStoreTest, FullDiskIsReportedOnceAndWhatItRefusedIsWrittenWhenThereIsRoom) {
    // Each key is over 1000 bytes long, so the limit of 64 KiB is reached after few saves.
    auto keyOf = [](int i) { return "highScore_" + std::to_string(i) + std::string(1000, '.'); };
    int firstLost = -1;
    SettingsStore store(file);
    store.setInt("coinsNumber", 125);
    {
        FileSizeLimit limit(64 * 1024);
        // Stops at the first save that does not reach the disk and remembers its number; 500 only
        // bounds the loop.
        for (int i = 0; i < 500 && store.persistent(); ++i) {
            store.setInt(keyOf(i), i);
            if (!store.persistent()) firstLost = i;
        }
        ASSERT_GT(firstLost, 0) << "the disk never filled up";
        // Nine more saves while the disk is full. If number 20 were the first lost, 21 to 29
        // follow, and ten values wait in memory.
        for (int i = firstLost + 1; i < firstLost + 10; ++i) store.setInt(keyOf(i), i);
        EXPECT_FALSE(store.persistent());
        for (int i = 0; i < firstLost + 10; ++i) EXPECT_EQ(store.getInt(keyOf(i), -1), i);
        // What is on disk is what was written before the disk filled.
        SettingsStore meanwhile(file);
        EXPECT_EQ(meanwhile.getInt("coinsNumber", 0), 125);
        for (int i = 0; i < firstLost; ++i) EXPECT_EQ(meanwhile.getInt(keyOf(i), -1), i);
        EXPECT_FALSE(meanwhile.hasKey(keyOf(firstLost)));
    }
    std::vector<std::string> errors = loggedErrors();
    // One error for all the refused saves, and opening the second store on the full disk adds
    // none.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];

    // Room again: the next save writes everything that waited.
    store.setInt("timesPlayed", 9);
    EXPECT_TRUE(store.persistent());
    SettingsStore reopened(file);
    for (int i = 0; i < firstLost + 10; ++i) EXPECT_EQ(reopened.getInt(keyOf(i), -1), i);
    EXPECT_EQ(reopened.getInt("timesPlayed", 0), 9);
    // A full disk does not make the file unreadable, so it must stay in place.
    EXPECT_FALSE(fs::exists(dir / "progress.db.unreadable-1"));
    EXPECT_EQ(loggedErrors().size(), 1u);
}

TEST_F(SettingsStoreTest, FullDiskAtTheFirstStartMakesTheStoreWithTheFirstSaveThatFits) {
    // A pointer, because the store has to be opened under the limit and then outlive it.
    SettingsStore* opened = nullptr;
    {
        // With a limit of 0 no file can take even one byte, so the database cannot be set up at
        // all.
        FileSizeLimit limit(0);
        opened = new SettingsStore(file);
        opened->setInt("coinsNumber", 3);
        EXPECT_FALSE(opened->persistent());
    }
    // The first save with room creates the database and writes the waiting 3 along with its own
    // value.
    opened->setInt("timesPlayed", 1);
    EXPECT_TRUE(opened->persistent());
    // Closes the store before the file is opened again, so the values must come from disk.
    delete opened;
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("coinsNumber", 0), 3);
    EXPECT_EQ(reopened.getInt("timesPlayed", 0), 1);
    // The failed start and the refused save share one report.
    EXPECT_EQ(loggedErrors().size(), 1u);
}

TEST_F(SettingsStoreTest, WriteInterruptedByACrashIsRolledBackOnTheNextStart) {
    struct Case {
        const char* name;
        const char* journalMode;  // the file's own, as this or an older version left it
        const char* sidecar;      // what the half-done write leaves beside the file
    };
    const Case cases[] = {
        {"rollback journal", "DELETE", "-journal"},
        {"write-ahead log", "WAL", "-wal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clearHistory();
        TempDir caseDir;
        const fs::path original = caseDir / "progress.db";
        // runSql closes its connection, which clears away a write-ahead log, so a side file found
        // later comes from the killed writer.
        runSql(original, std::string("PRAGMA journal_mode = ") + c.journalMode +
                             "; CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL); "
                             "INSERT INTO settings VALUES('coinsNumber', 125);");
        // Another process dies half way through a big write: what it leaves on disk is what a
        // crash leaves.
        std::fflush(stdout);
        // The output buffer is emptied before the fork so that the child does not inherit
        // unprinted text. The child leaves only through _exit or a signal, so it runs no test code
        // or destructors of the parent.
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            sqlite3* db = nullptr;
            if (sqlite3_open(original.c_str(), &db) != SQLITE_OK) _exit(2);
            // A cache of two pages cannot hold the change: 200 rows of 2000 bytes are about 400000
            // bytes, so pages go to disk before any commit. SIGKILL cannot be caught, so SQLite
            // gets no chance to tidy up.
            sqlite3_exec(db,
                         "PRAGMA cache_size = 2; BEGIN; UPDATE settings SET value = 999; CREATE TABLE filler(x); "
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                         "INSERT INTO filler SELECT randomblob(2000) FROM n;",
                         nullptr, nullptr, nullptr);
            ::raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        // A child that ended in any other way, such as with exit code 2, did not die in the middle
        // of its write.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_TRUE(fs::exists(withSuffix(original, c.sidecar))) << "the half-done write left nothing beside the file";
        const fs::path& crashed = original;
        SettingsStore store(crashed);
        EXPECT_TRUE(store.persistent());
        // The 999 was never committed, so the next start must bring back 125.
        EXPECT_EQ(store.getInt("coinsNumber", 0), 125);
        store.setInt("timesPlayed", 1);
        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(fs::exists(caseDir / "progress.db.unreadable-1"));
        EXPECT_TRUE(loggedErrors().empty());
    }
}

TEST_F(SettingsStoreTest, BadValuesAreReportedByKeyAndTheFileAsItWasIsKeptAside) {
    // NULL needs the constraint put back by hand after the insert, as an editor could.
    runSql(file,
           "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER); "
           "INSERT INTO settings VALUES('coinsNumber', 'lots'), ('isDay', 2.5), "
           "('timesPlayed', 99999999999), ('highScore_1', 40), ('highScore_2', x'00ff'), "
           "('highScore_3', NULL), ('highScore_4', 9223372036854775807), "
           "('unlockedLevelNumber', -1), ('highScore_5', 2147483647), ('highScore_6', 1000); "
           "PRAGMA writable_schema = ON; "
           "UPDATE sqlite_master SET sql = 'CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)' "
           "WHERE name = 'settings';");
    // Taken before the store opens the file, to be compared with the copy kept aside.
    const std::string valuesBefore = quotedValues(file);
    ASSERT_NE(valuesBefore.find("unlockedLevelNumber=-1"), std::string::npos) << valuesBefore;
    struct Case {
        const char* key;
        int defaultValue;
        IntRange range;
        int expected;
        const char* said;  // in the key's log line; nullptr: nothing said
    };
    constexpr IntRange any{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // A value that fits an int but lies outside the range moves to the nearest bound: -1 in 1 to
    // 13 gives 1, and 2147483647 in 0 to 100 gives 100. A value that does not fit an int gives the
    // default, so highScore_4 gives 0 and not 100. The bounds belong to the range, so 1000 in 0 to
    // 1000 passes silently.
    const Case cases[] = {
        {"coinsNumber", 3, any, 3, "whole number"},
        {"isDay", 1, any, 1, "whole number"},
        {"timesPlayed", 0, any, 0, "whole number"},
        {"highScore_1", 0, any, 40, nullptr},
        {"highScore_2", 0, any, 0, "whole number"},
        {"highScore_3", 0, any, 0, "whole number"},
        {"highScore_4", 0, {0, 100}, 0, "whole number"},
        {"unlockedLevelNumber", 1, {1, 13}, 1, "holds -1, outside 1 to 13; using 1"},
        {"highScore_5", 0, {0, 100}, 100, "holds 2147483647, outside 0 to 100; using 100"},
        {"highScore_6", 0, {0, 1000}, 1000, nullptr},
    };
    SettingsStore store(file);
    EXPECT_TRUE(store.persistent());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Emptied for each key, so the count below covers this key alone.
        Log::clearHistory();
        EXPECT_EQ(store.getInt(c.key, c.defaultValue, c.range), c.expected);
        // The second read must give the same value without another log line.
        EXPECT_EQ(store.getInt(c.key, c.defaultValue, c.range), c.expected) << "the same the second time";
        const std::vector<std::string> errors = loggedErrors();
        if (!c.said) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << "said once";
        EXPECT_NE(errors[0].find(std::string("\"") + c.key + "\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.said), std::string::npos) << errors[0];
    }
    // The first bad value kept the file as it was; the store goes on with the good ones.
    EXPECT_EQ(quotedValues(dir / "progress.db.bad-value-1"), valuesBefore);
    // Seven of the keys are not whole numbers that fit or lie out of range, yet one copy is
    // enough.
    EXPECT_FALSE(fs::exists(dir / "progress.db.bad-value-2"));
    // Bad values do not condemn the file: it stays in place, and its good values remain in use.
    EXPECT_FALSE(fs::exists(dir / "progress.db.unreadable-1"));
    store.setInt("coinsNumber", 8);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(SettingsStore(file).getInt("coinsNumber", 0), 8);
}

// Sets a variable for the length of a scope, or removes it when value is null, and puts the old
// state back at the end. It keeps only the pointer to the name, so the name must outlive the
// object.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because changing the variable may make the pointer from
        // getenv invalid.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable() {
        // An empty saved_ means the variable did not exist before, which differs from one that was
        // set to an empty text.
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(SettingsStoreDefaultFile, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // An XDG_DATA_HOME that is empty or relative counts as unset and HOME is used. With neither
    // set, the result is an empty path.
    const Case cases[] = {
        {"/data/home", "/home/ann", "/data/home/boxdive/progress.db"},
        {"", "/home/ann", "/home/ann/.local/share/boxdive/progress.db"},
        {nullptr, "/home/ann", "/home/ann/.local/share/boxdive/progress.db"},
        {"relative/place", "/home/ann", "/home/ann/.local/share/boxdive/progress.db"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " / "
                                        << (c.home ? c.home : "(unset)"));
        // Both objects last for one round of the loop, so each case starts from the real
        // environment.
        EnvironmentVariable xdg("XDG_DATA_HOME", c.xdgDataHome);
        EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(SettingsStore::defaultFile(), fs::path(c.expected));
    }
}

TEST_F(SettingsStoreTest, NoPlaceAtAllStillRunsFromMemory) {
    // An empty path is what defaultFile gives when neither variable is set. The braces matter:
    // with round brackets this line would declare a function.
    SettingsStore store{fs::path()};
    EXPECT_FALSE(store.persistent());
    store.setInt("isDay", 0);
    EXPECT_EQ(store.getInt("isDay", 1), 0);
    EXPECT_EQ(loggedErrors().size(), 1u);
}

}  // namespace
}  // namespace bd
