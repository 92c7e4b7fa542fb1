#pragma once
// Integers under string keys, kept in a small SQLite file. Opening never fails: an unreadable
// file is moved aside and a fresh one started; a store that cannot be written keeps this run's
// values in memory.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace bd {

class TraceEvents;

class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file, TraceEvents* events = nullptr);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int getInt(std::string_view key, int defaultValue) const;
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    void close();

    // False when what is saved will not outlive the run.
    bool persistent() const;
    const std::filesystem::path& file() const;

    static std::filesystem::path defaultFile();

private:
    friend class Analytics;

    enum class Opened { ok, unreadable, unusable };

    void open();
    Opened openDatabase(std::string& error);
    Opened checkSettingsTable(std::string& error);
    bool moveAside(std::string& movedTo, std::string& error);
    void closeDatabase();
    // Reported once per store; afterwards values live in memory only.
    void failWrites(std::string_view reason);
    // Prepared once per connection, finalized on close.
    sqlite3_stmt* statement(const char* sql) const;

    std::filesystem::path file_;
    TraceEvents* events_;
    sqlite3* db_ = nullptr;
    bool writable_ = false;
    bool failureReported_ = false;
    mutable bool readFailureReported_ = false;
    mutable std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
    std::map<std::string, int, std::less<>> written_;
    mutable std::set<std::string, std::less<>> badValuesReported_;
};

}  // namespace bd
