/*
 * Gathers what a browser run produces and answers the page's questions about it as text, mostly
 * JSON. The run pushes in trace lines, times and figures as its frames go by, and the exported C
 * functions at the end build or copy the text when the page calls them. They reach the run's
 * object through one file-wide pointer; while that is null they answer with a fixed text and drop
 * fed times. Events, frame times and fed times are capped here, while kept trace lines rely on the
 * run pausing at linesFull.
 */
#ifdef __EMSCRIPTEN__
#include "platform/app/web_page_api.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/app/run_stats.h"

namespace bd {
namespace {

WebPageApi* live = nullptr;

// The text handed to the page lives until the next call of the same function.
const char* handedOut(std::string text) {
    // One buffer serves all the text exports: a pointer from boxdive_state is stale once
    // boxdive_stats is called, so the page must copy the text first.
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

}  // namespace

WebPageApi::WebPageApi() { live = this; }

WebPageApi::~WebPageApi() {
    // If a newer object has taken the pointer over, it stays reachable.
    if (live == this) live = nullptr;
}

WebPageApi* WebPageApi::current() { return live; }

void WebPageApi::publishFrame(long frame, std::string line) {
    line_ = std::move(line);
    if (keepLines_) {
        lines_ += line_;
        lines_ += '\n';
        ++linesWaiting_;
    }
    // Most frames have nothing to tell: no need to read the line back.
    if (line_.find("\"events\":[]") != std::string::npos) return;
    // With exceptions off, a line that does not parse gives a discarded value, which is no object:
    // its events are skipped, but line_ still holds the text.
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(line_, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("events")) return;
    for (const auto& event : parsed["events"]) {
        // The frame goes in first and the order is kept: {"a":1} in frame 7 is stored as
        // {"frame":7,"a":1}.
        nlohmann::ordered_json kept = nlohmann::ordered_json::object();
        kept["frame"] = frame;
        for (const auto& [key, value] : event.items()) kept[key] = value;
        events_.push_back(kept.dump());
        if (events_.size() > keptEvents) events_.pop_front();
    }
}

std::string WebPageApi::takeLines() {
    // Count and text are emptied together, so linesFull turns false and the run can go on.
    linesWaiting_ = 0;
    return std::exchange(lines_, {});
}

void WebPageApi::addFrameTimes(double workMs, double intervalMs) {
    frameTimes_.emplace_back(static_cast<float>(workMs), static_cast<float>(intervalMs));
    if (frameTimes_.size() > keptFrames) frameTimes_.pop_front();
    // The first frame and the first after a pause have no interval: they are listed, but left out
    // of the average and the worst.
    if (intervalMs <= 0.0) return;
    worstIntervalMs_ = std::max(worstIntervalMs_, intervalMs);
    totalIntervalMs_ += intervalMs;
    ++intervals_;
}

void WebPageApi::feedFrameTime(double ms, bool asHardware) {
    // The hook may be called without end; the run takes the times every frame.
    if (fedTimes_.size() >= keptFrames) return;
    fed_ = true;
    // Sticky: one call with true is enough, whatever later calls say.
    fedAsHardware_ = fedAsHardware_ || asHardware;
    fedTimes_.push_back(ms);
}

std::vector<double> WebPageApi::takeFedFrameTimes() { return std::exchange(fedTimes_, {}); }

void WebPageApi::setRunStats(const RunStats* stats, std::size_t liveObjects) {
    // Only the pointer is kept and statsText reads through it later, so the figures must outlive
    // the page's questions.
    stats_ = stats;
    liveObjects_ = liveObjects;
}

void WebPageApi::setEnded(int status) {
    ended_ = true;
    status_ = status;
}

std::string WebPageApi::eventsText() const {
    std::string text = "[";
    for (const std::string& event : events_) {
        if (text.size() > 1) text += ',';
        text += event;
    }
    return text + "]";
}

std::string WebPageApi::statsText() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["frames"] = stats_ ? stats_->frames() : 0;
    j["startupMs"] = startupMs_;
    j["averageFrameMs"] = stats_ ? stats_->averageFrameMs() : 0.0;
    j["worstFrameMs"] = stats_ ? stats_->worstFrameMs() : 0.0;
    j["averageIntervalMs"] = intervals_ ? totalIntervalMs_ / static_cast<double>(intervals_) : 0.0;
    j["worstIntervalMs"] = worstIntervalMs_;
    j["drawCalls"] = stats_ ? stats_->lastDrawCalls() : 0;
    j["worstDrawCalls"] = stats_ ? stats_->worstDrawCalls() : 0;
    j["liveObjects"] = liveObjects_;
    j["ended"] = ended_;
    // Null until the run has ended, so that a 0 surely means a finished run.
    j["status"] = ended_ ? nlohmann::ordered_json(status_) : nlohmann::ordered_json();
    return j.dump();
}

std::string WebPageApi::frameTimesText() const {
    nlohmann::json j = nlohmann::json::array();
    for (const auto& [work, interval] : frameTimes_) j.push_back({work, interval});
    return j.dump();
}

}  // namespace bd

// The page's accessor calls these (web/index.html: window.boxdive).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* boxdive_state() { return bd::handedOut(bd::live ? bd::live->stateText() : "null"); }
EMSCRIPTEN_KEEPALIVE const char* boxdive_events() { return bd::handedOut(bd::live ? bd::live->eventsText() : "[]"); }
EMSCRIPTEN_KEEPALIVE const char* boxdive_stats() { return bd::handedOut(bd::live ? bd::live->statsText() : "null"); }
EMSCRIPTEN_KEEPALIVE const char* boxdive_frame_times() {
    return bd::handedOut(bd::live ? bd::live->frameTimesText() : "[]");
}
EMSCRIPTEN_KEEPALIVE const char* boxdive_resolution() {
    return bd::handedOut(bd::live ? bd::live->resolutionText() : "null");
}
EMSCRIPTEN_KEEPALIVE void boxdive_feed_frame_time(double ms, int asHardware) {
    if (bd::live) bd::live->feedFrameTime(ms, asHardware != 0);
}
EMSCRIPTEN_KEEPALIVE const char* boxdive_take_trace() { return bd::handedOut(bd::live ? bd::live->takeLines() : ""); }

}  // extern "C"
#endif
