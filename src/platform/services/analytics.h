#pragma once
// Level reports for the publisher, queued in the settings database until an uploader has
// sent them. The queue keeps the newest `capacity` reports and counts those it dropped. A
// report the database does not take (no writable database, a failed write) waits in memory
// and is written with the next one that goes through.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/analytics_report.h"

namespace bd {

class SettingsStore;
class FrameEvents;

class Analytics {
public:
    static constexpr std::size_t defaultCapacity = 1000;

    // `store` must outlive this object.
    explicit Analytics(SettingsStore& store, FrameEvents* events = nullptr, std::size_t capacity = defaultCapacity);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void levelStarted(const std::string& levelName, double time);
    void levelFinished(const std::string& levelName, bool completed, double score, double time);

    // Oldest first; at most `capacity`.
    std::vector<AnalyticsReport> pending() const;
    // Reports dropped, oldest first, to keep within the capacity, not yet acknowledged.
    int64_t dropped() const;
    // Drops every report up to and including that id, and takes `droppedSent` off the count
    // of dropped ones (the uploader sends that count with the reports).
    void acknowledge(int64_t upToId, int64_t droppedSent = 0);
    // Writes what waits in memory; true when nothing does.
    bool flush();

private:
    void prepareTable();
    void append(AnalyticsReport report);
    void dropOldestInMemory();
    bool canRead() const;
    bool canWrite() const;

    SettingsStore& store_;
    FrameEvents* events_;
    std::size_t capacity_;
    bool tableReady_ = false;
    // Reports not in the table (yet).
    std::vector<AnalyticsReport> inMemory_;
    std::size_t onDisk_ = 0;
    int64_t nextId_ = 1;
    int64_t acknowledgedUpTo_ = 0;
    bool acknowledgeUnsaved_ = false;
    int64_t dropped_ = 0;
    bool droppedUnsaved_ = false;
};

}  // namespace bd
