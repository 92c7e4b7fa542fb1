#pragma once
// Level reports for the publisher, queued in the settings database until an uploader has
// sent them. Without a writable database they queue in memory for the run.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/analytics_report.h"

namespace bd {

class SettingsStore;
class TraceEvents;

class Analytics {
public:
    // `store` must outlive this object.
    explicit Analytics(SettingsStore& store, TraceEvents* events = nullptr);

    void levelStarted(const std::string& levelName, double time);
    void levelFinished(const std::string& levelName, bool completed, double score, double time);

    // Oldest first.
    std::vector<AnalyticsReport> pending() const;
    // Drops every report up to and including that id.
    void acknowledge(int64_t upToId);

private:
    void prepareTable();
    void append(AnalyticsReport report);
    bool canRead() const;

    SettingsStore& store_;
    TraceEvents* events_;
    bool tableReady_ = false;
    std::vector<AnalyticsReport> inMemory_;
    int64_t nextMemoryId_ = 1;
    int64_t acknowledgedUpTo_ = 0;
};

}  // namespace bd
