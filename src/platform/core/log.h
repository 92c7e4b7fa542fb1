#pragma once
// The engine's log: normal and error lines. Lines go to stderr (unless quiet) and, when a
// sink is set, into the frame's events as a log event.
#include <string>
#include <string_view>
#include <vector>

namespace bd {

class FrameEvents;

class Log {
public:
    static void info(std::string_view text);
    static void error(std::string_view text);

    static void setSink(FrameEvents* sink);
    static void setQuiet(bool quiet);

    // Every line since the last clear, for tests and the end-of-run summary.
    struct Line {
        bool error;
        std::string text;
    };
    static const std::vector<Line>& history();
    static void clearHistory();
};

}  // namespace bd
