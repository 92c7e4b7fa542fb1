#include "platform/services/settings_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/trace_events.h"
#include "platform/services/temp_dir.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

std::vector<std::string> loggedErrors() {
    std::vector<std::string> errors;
    for (const Log::Line& line : Log::history())
        if (line.error) errors.push_back(line.text);
    return errors;
}

bool canCreateFileIn(const fs::path& folder) {
    fs::path probe = folder / "probe";
    int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0) return false;
    ::close(fd);
    fs::remove(probe);
    return true;
}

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
    fs::path nested = dir / "not" / "yet" / "there" / "progress.db";
    {
        SettingsStore store(nested);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.getInt("coinsNumber", 0), 0);
        EXPECT_EQ(store.getInt("isDay", 1), 1);
        EXPECT_FALSE(store.hasKey("coinsNumber"));
        store.setInt("coinsNumber", 100);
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
    EXPECT_EQ(reopened.getInt("highScore_1", 42), 42);
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(SettingsStoreTest, EverySaveIsTraced) {
    TraceEvents events;
    SettingsStore store(file, &events);
    store.setInt("unlockedLevelNumber", 2);
    store.setInt("timesPlayed", 1);
    ASSERT_EQ(events.pending().size(), 2u);
    EXPECT_EQ(events.pending()[0], (TraceEvents::Event{{"type", "saved"}, {"key", "unlockedLevelNumber"}, {"value", 2}}));
    EXPECT_EQ(events.pending()[1], (TraceEvents::Event{{"type", "saved"}, {"key", "timesPlayed"}, {"value", 1}}));
}

TEST_F(SettingsStoreTest, KeysWithQuotesAndAnyBytesAreStoredAsGiven) {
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
    TraceEvents events;
    {
        SettingsStore store(file, &events);
        for (size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 1);
    }
    SettingsStore reopened(file);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "key #" << i);
        EXPECT_EQ(reopened.getInt(keys[i], 0), static_cast<int>(i) + 1);
    }
    EXPECT_FALSE(reopened.hasKey("it"));
    // The trace must still be writable as JSON text.
    for (const TraceEvents::Event& event : events.pending()) EXPECT_NO_THROW((void)event.dump());
    EXPECT_TRUE(loggedErrors().empty());
}

struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

TEST_F(SettingsStoreTest, UnreadableFileIsMovedAsideAndAFreshStoreStarted) {
    const std::vector<UnreadableCase> cases = {
        {"garbage bytes",
         [](const fs::path& f) {
             std::string bytes;
             for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) & 0xff));
             writeFile(f, bytes);
         }},
        {"a text file", [](const fs::path& f) { writeFile(f, "coinsNumber=125\n"); }},
        {"a truncated database",
         [](const fs::path& f) {
             runSql(f, "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL); "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                       "INSERT INTO settings SELECT printf('highScore_%d%.100c', i, 'x'), i FROM n;");
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"settings table of another shape",
         [](const fs::path& f) {
             runSql(f, "CREATE TABLE settings(key TEXT, value TEXT, note TEXT); "
                       "INSERT INTO settings VALUES('coinsNumber', 'many', 'mine');");
         }},
        {"settings is a view",
         [](const fs::path& f) {
             runSql(f, "CREATE TABLE t(key TEXT PRIMARY KEY, value INTEGER NOT NULL); "
                       "CREATE VIEW settings AS SELECT key, value FROM t;");
         }},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clearHistory();
        TempDir caseDir;
        fs::path store = caseDir / "progress.db";
        c.make(store);
        const std::string before = readFile(store);
        ASSERT_FALSE(before.empty());
        {
            SettingsStore opened(store);
            EXPECT_TRUE(opened.persistent());
            EXPECT_EQ(opened.getInt("coinsNumber", 7), 7);
            opened.setInt("coinsNumber", 9);
        }
        fs::path aside = caseDir / "progress.db.unreadable-1";
        EXPECT_EQ(readFile(aside), before);
        std::vector<std::string> errors = loggedErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(store.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];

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
    EXPECT_FALSE(fs::exists(dir / "progress.db-journal"));
    EXPECT_EQ(SettingsStore(file).getInt("timesPlayed", 0), 3);
}

TEST_F(SettingsStoreTest, FolderThatCannotBeCreatedIsReportedOnceAndValuesLiveInMemory) {
    // A folder below a regular file cannot be made, even by root.
    writeFile(dir / "blocker", "a file, not a folder");
    fs::path unreachable = dir / "blocker" / "boxdive" / "progress.db";
    TraceEvents events;
    {
        SettingsStore store(unreachable, &events);
        EXPECT_FALSE(store.persistent());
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
    EXPECT_EQ(events.pending().size(), 3u);
    EXPECT_EQ(readFile(dir / "blocker"), "a file, not a folder");
}

TEST_F(SettingsStoreTest, ReadOnlyFolderKeepsOldValuesReadableAndNewOnesInMemory) {
    {
        SettingsStore store(file);
        store.setInt("coinsNumber", 125);
    }
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (canCreateFileIn(dir.path())) GTEST_SKIP() << "running with rights that ignore folder permissions";
    {
        SettingsStore store(file);
        EXPECT_EQ(store.getInt("coinsNumber", 0), 125);
        store.setInt("coinsNumber", 130);
        store.setInt("timesPlayed", 1);
        store.setInt("timesPlayed", 2);
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(store.getInt("coinsNumber", 0), 130);
        EXPECT_EQ(store.getInt("timesPlayed", 0), 2);
    }
    std::vector<std::string> errors = loggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(SettingsStore(file).getInt("coinsNumber", 0), 125);
}

TEST_F(SettingsStoreTest, ReadOnlyFileIsReportedWhenOpened) {
    {
        SettingsStore store(file);
        store.setInt("coinsNumber", 125);
    }
    fs::permissions(file, fs::perms::owner_read);
    int fd = ::open(file.c_str(), O_WRONLY);
    if (fd >= 0) {
        ::close(fd);
        GTEST_SKIP() << "running with rights that ignore file permissions";
    }
    SettingsStore store(file);
    EXPECT_FALSE(store.persistent());
    ASSERT_EQ(loggedErrors().size(), 1u);
    EXPECT_EQ(store.getInt("coinsNumber", 0), 125);
    store.setInt("coinsNumber", 1);
    EXPECT_EQ(store.getInt("coinsNumber", 0), 1);
    EXPECT_EQ(loggedErrors().size(), 1u);
}

// Makes every file this process writes stop growing at `bytes`, like a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(SettingsStoreTest, FullDiskIsReportedOnceAndKeepsWhatWasSavedBefore) {
    auto keyOf = [](int i) { return "highScore_" + std::to_string(i) + std::string(1000, '.'); };
    int firstLost = -1;
    {
        SettingsStore store(file);
        store.setInt("coinsNumber", 125);
        FileSizeLimit limit(64 * 1024);
        for (int i = 0; i < 500 && store.persistent(); ++i) {
            store.setInt(keyOf(i), i);
            if (!store.persistent()) firstLost = i;
        }
        ASSERT_GT(firstLost, 0) << "the disk never filled up";
        for (int i = firstLost + 1; i < firstLost + 10; ++i) store.setInt(keyOf(i), i);
        for (int i = 0; i < firstLost + 10; ++i) EXPECT_EQ(store.getInt(keyOf(i), -1), i);
    }
    std::vector<std::string> errors = loggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];

    SettingsStore reopened(file);
    EXPECT_TRUE(reopened.persistent());
    EXPECT_EQ(reopened.getInt("coinsNumber", 0), 125);
    for (int i = 0; i < firstLost; ++i) EXPECT_EQ(reopened.getInt(keyOf(i), -1), i);
    EXPECT_FALSE(reopened.hasKey(keyOf(firstLost)));
    EXPECT_FALSE(fs::exists(dir / "progress.db.unreadable-1"));
    EXPECT_EQ(loggedErrors().size(), 1u);
}

TEST_F(SettingsStoreTest, WriteInterruptedByACrashIsRolledBackOnTheNextStart) {
    {
        SettingsStore store(file);
        store.setInt("coinsNumber", 125);
    }
    // Freeze the files while another connection is half way through a big write: that is
    // what a crash leaves on disk.
    fs::path crashed = dir / "crashed" / "progress.db";
    fs::create_directories(crashed.parent_path());
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA cache_size = 2; BEGIN; UPDATE settings SET value = 999; "
                               "CREATE TABLE filler(x); "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                               "INSERT INTO filler SELECT randomblob(2000) FROM n;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_TRUE(fs::exists(dir / "progress.db-journal"));
        fs::copy_file(file, crashed);
        fs::copy_file(dir / "progress.db-journal", dir / "crashed" / "progress.db-journal");
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ASSERT_GT(fs::file_size(crashed), fs::file_size(file)) << "the half-done write never reached the file";

    SettingsStore store(crashed);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("coinsNumber", 0), 125);
    EXPECT_FALSE(fs::exists(dir / "crashed" / "progress.db.unreadable-1"));
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(SettingsStoreTest, ValueThatIsNotAWholeNumberGivesTheDefaultAndNamesTheKey) {
    runSql(file, "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL); "
                 "INSERT INTO settings VALUES('coinsNumber', 'lots'), ('isDay', 2.5), "
                 "('timesPlayed', 99999999999), ('highScore_1', 40);");
    SettingsStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("coinsNumber", 3), 3);
    EXPECT_EQ(store.getInt("coinsNumber", 3), 3);
    EXPECT_EQ(store.getInt("isDay", 1), 1);
    EXPECT_EQ(store.getInt("timesPlayed", 0), 0);
    EXPECT_EQ(store.getInt("highScore_1", 0), 40);
    std::vector<std::string> errors = loggedErrors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("\"coinsNumber\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    // Nothing was moved: the other values are good.
    EXPECT_FALSE(fs::exists(dir / "progress.db.unreadable-1"));
}

class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvironmentVariable() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
        else unsetenv(name_);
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
        EnvironmentVariable xdg("XDG_DATA_HOME", c.xdgDataHome);
        EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(SettingsStore::defaultFile(), fs::path(c.expected));
    }
}

TEST_F(SettingsStoreTest, NoPlaceAtAllStillRunsFromMemory) {
    SettingsStore store{fs::path()};
    EXPECT_FALSE(store.persistent());
    store.setInt("isDay", 0);
    EXPECT_EQ(store.getInt("isDay", 1), 0);
    EXPECT_EQ(loggedErrors().size(), 1u);
}

}  // namespace
}  // namespace bd
