#pragma once
// Integers under string keys, kept in a small SQLite file. Opening never fails: an unreadable
// file is moved aside and a fresh one started; a store that cannot be written keeps this run's
// values in memory. A write that fails (a moment of full disk, another program's lock) is kept
// in memory and written with the next one.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace bd {

class FrameEvents;

// Inclusive bounds of a value read back.
struct IntRange {
    int min;
    int max;
};

class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file, FrameEvents* events = nullptr);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int getInt(std::string_view key, int defaultValue) const;
    // A stored value outside `range` is reported and clamped into it.
    int getInt(std::string_view key, int defaultValue, IntRange range) const;
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    // Writes what earlier failures left in memory; every setInt does the same. True when
    // nothing saved is left unwritten.
    bool flush();
    // Writes what is left, then lets go of the file.
    void close();

    // False while something saved this run is not on disk (or never will be).
    bool persistent() const;
    const std::filesystem::path& file() const;

    static std::filesystem::path defaultFile();

private:
    friend class Analytics;

    enum class Opened { ok, unreadable, unusable };
    enum class Access { readWrite, readOnly, immutable };

    void open();
    void healSideFiles();
    Opened openDatabase(std::string& error, Access access);
    void useWriteAheadLog();
    Opened checkSettingsTable(std::string& error);
    bool createSettingsTable(std::string& error);
    bool moveAside(std::string& movedTo, std::string& error);
    // A copy beside the file, for values about to be replaced; the file itself stays in use.
    bool keepCopyAside(std::string& copiedTo, std::string& error) const;
    void reportBadValue(std::string_view key, const std::string& what) const;
    void closeDatabase();
    // Values live in memory only from here on.
    void stopWriting(std::string_view reason);
    // Reported once per store; the write is tried again later.
    void reportWriteFailure(std::string_view reason);
    void reportWritesRecovered();
    // Prepared once per connection, finalized on close.
    sqlite3_stmt* statement(const char* sql) const;
    bool execute(const char* sql, std::string& error);

    std::filesystem::path file_;
    FrameEvents* events_;
    sqlite3* db_ = nullptr;
    bool writable_ = false;
    bool settingsTableMissing_ = false;
    bool failureReported_ = false;
    bool failing_ = false;
    mutable bool readFailureReported_ = false;
    mutable bool copyKept_ = false;
    mutable std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
    std::map<std::string, int, std::less<>> written_;
    // Keys whose value in written_ is not on disk yet.
    std::set<std::string, std::less<>> unsaved_;
    mutable std::set<std::string, std::less<>> badValuesReported_;
};

}  // namespace bd
