#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace bd {

// One queued report, as an uploader sends it.
struct AnalyticsReport {
    int64_t id = 0;
    std::string kind;  // "started" or "finished"
    std::string level;
    std::optional<bool> completed;  // finished reports only
    std::optional<double> score;    // finished reports only
    double time = 0.0;              // game clock, seconds
};

}  // namespace bd
