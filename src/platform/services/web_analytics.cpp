/*
 * Keeps analytics reports across page loads as numbered JSON items, dropping the oldest beyond a
 * capacity. The constructor reads what an earlier run left, so that numbering and the count of
 * dropped reports carry on from there. Flush moves reports from inMemory_ into storage, and
 * pending joins the stored ones with those still in memory. Both take their order from queuedItems
 * and treat ids up to acknowledgedUpTo_ as done with. Writing needs the settings store's writable_
 * flag, and failed writes are reported through that store.
 */
#ifdef __EMSCRIPTEN__
// The analytics queue of the browser build: each report one item of the page's local storage,
// "<store>/analytics_queue/<id>", holding the report as JSON, beside the settings of the same
// store. Without storage the reports queue in memory for the run, as on the desktop.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/frame_events.h"
#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/settings_store.h"
#include "platform/services/trace_values.h"
#include "platform/services/web_storage.h"

namespace bd {
namespace {

std::string queuePrefix(const SettingsStore& store) { return store.file().string() + "/analytics_queue/"; }
// Lies outside the queue prefix, so listing the queue never meets the counter.
std::string droppedItem(const SettingsStore& store) { return store.file().string() + "/analytics_dropped"; }

std::optional<int64_t> idOf(const std::string& key, const std::string& prefix) {
    int64_t id = 0;
    const char* begin = key.data() + prefix.size();
    const char* end = key.data() + key.size();
    const auto [ptr, ec] = std::from_chars(begin, end, id);
    // The whole rest of the key must be a positive number: "12" gives 12, while "12x", "0" and an
    // empty rest are passed over.
    if (ec != std::errc() || ptr != end || begin == end || id <= 0) return std::nullopt;
    return id;
}

std::optional<AnalyticsReport> reportOf(int64_t id, const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // Broken text parses to a discarded value instead of throwing, and that fails is_object.
    if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string() || !j.contains("level") ||
        !j["level"].is_string() || !j.contains("time") || !j["time"].is_number())
        return std::nullopt;
    AnalyticsReport report;
    report.id = id;
    report.kind = j["kind"].get<std::string>();
    report.level = j["level"].get<std::string>();
    report.time = j["time"].get<double>();
    if (j.contains("completed") && j["completed"].is_boolean()) report.completed = j["completed"].get<bool>();
    if (j.contains("score") && j["score"].is_number()) report.score = j["score"].get<double>();
    return report;
}

std::string textOf(const AnalyticsReport& report) {
    nlohmann::json j = {{"kind", report.kind}, {"level", report.level}, {"time", report.time}};
    if (report.completed) j["completed"] = *report.completed;
    if (report.score) j["score"] = *report.score;
    // Without replace, dump would throw on a level name that is not valid UTF-8.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The queued items of a store, oldest first.
std::vector<std::pair<int64_t, std::string>> queuedItems(const SettingsStore& store) {
    const std::string prefix = queuePrefix(store);
    std::vector<std::pair<int64_t, std::string>> items;
    for (const std::string& key : WebStorage::keysStartingWith(prefix))
        if (const std::optional<int64_t> id = idOf(key, prefix)) items.emplace_back(*id, key);
    // Pairs compare by number first, so 9 comes before 10; sorting the key text would reverse
    // them.
    std::sort(items.begin(), items.end());
    return items;
}

}  // namespace

// A capacity of 0 becomes 1, so trimming always spares the newest report.
Analytics::Analytics(SettingsStore& store, FrameEvents* events, std::size_t capacity)
    : store_(store), events_(events), capacity_(capacity < 1 ? 1 : capacity) {
    prepareTable();
}

Analytics::~Analytics() {
    if (!inMemory_.empty() || acknowledgeUnsaved_ || droppedUnsaved_) flush();
}

void Analytics::prepareTable() {
    if (!store_.writable_) return;
    tableReady_ = true;
    // Reports kept later in the run still sort after the queued ones.
    const auto items = queuedItems(store_);
    if (!items.empty()) nextId_ = items.back().first + 1;
    onDisk_ = items.size();
    if (const std::optional<std::string> text = WebStorage::get(droppedItem(store_))) {
        int64_t count = 0;
        const auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), count);
        if (ec == std::errc() && ptr == text->data() + text->size() && count >= 0) dropped_ = count;
    }
}

// Unlike canWrite, this stays true after the store closes, so stored reports can still be listed.
bool Analytics::canRead() const { return tableReady_; }

bool Analytics::canWrite() const { return tableReady_ && store_.writable_; }

bool Analytics::flush() {
    if (!canWrite()) return inMemory_.empty() && !acknowledgeUnsaved_ && !droppedUnsaved_;
    // Acknowledged items go first: this makes room for the writes below and keeps them from being
    // counted as dropped.
    if (acknowledgeUnsaved_) {
        for (const auto& [id, key] : queuedItems(store_))
            if (id <= acknowledgedUpTo_) WebStorage::remove(key);
        acknowledgeUnsaved_ = false;
    }
    while (!inMemory_.empty()) {
        const AnalyticsReport& report = inMemory_.front();
        if (const std::string why = WebStorage::set(queuePrefix(store_) + std::to_string(report.id), textOf(report));
            !why.empty()) {
            store_.reportWriteFailure(why);
            return false;
        }
        // Erased only once stored: a failure leaves this report and the later ones queued, and the
        // retry writes the same key again.
        inMemory_.erase(inMemory_.begin());
    }
    auto items = queuedItems(store_);
    onDisk_ = items.size();
    // With a capacity of 3 and ids 4 to 8 stored, 4 and 5 are removed and dropped_ grows by 2.
    for (size_t i = 0; onDisk_ > capacity_; ++i, --onDisk_) {
        WebStorage::remove(items[i].second);
        ++dropped_;
        droppedUnsaved_ = true;
    }
    if (droppedUnsaved_) {
        // The item holds the running total, not an increment, so repeating a failed write cannot
        // count twice.
        if (const std::string why = WebStorage::set(droppedItem(store_), std::to_string(dropped_)); !why.empty()) {
            store_.reportWriteFailure(why);
            return false;
        }
        droppedUnsaved_ = false;
    }
    return true;
}

std::vector<AnalyticsReport> Analytics::pending() const {
    std::vector<AnalyticsReport> reports;
    if (canRead()) {
        static std::set<std::string> reportedBad;
        for (const auto& [id, key] : queuedItems(store_)) {
            // Acknowledged reports may stay in storage until the next flush, so they are hidden
            // here.
            if (id <= acknowledgedUpTo_) continue;
            const std::optional<std::string> text = WebStorage::get(key);
            if (!text) continue;
            if (std::optional<AnalyticsReport> report = reportOf(id, *text))
                reports.push_back(std::move(*report));
            else if (reportedBad.insert(key).second)
                Log::error("settings store " + store_.file().string() + ": analytics report " + key +
                           " is not a report; left out");
        }
    }
    reports.insert(reports.end(), inMemory_.begin(), inMemory_.end());
    // Stored and waiting reports together may exceed the capacity; the front ones, the oldest, are
    // left out of the answer but not deleted.
    if (reports.size() > capacity_)
        reports.erase(reports.begin(), reports.end() - static_cast<std::ptrdiff_t>(capacity_));
    return reports;
}

}  // namespace bd
#endif
