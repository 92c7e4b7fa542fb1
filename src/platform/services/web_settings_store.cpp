#ifdef __EMSCRIPTEN__
// The settings store of the browser build: the same integers under the same keys, with the same
// defaults, each kept as one item of the page's local storage, "<store>/settings/<key>", holding
// its decimal text. The store's name stands where the desktop has its file ("boxdive/progress";
// --save NAME picks another). A write is its own item, done when setItem returns, so a reload or
// a closed tab never loses what was saved before.
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/frame_events.h"
#include "platform/core/log.h"
#include "platform/services/settings_store.h"
#include "platform/services/trace_values.h"
#include "platform/services/web_storage.h"

namespace bd {
namespace fs = std::filesystem;

namespace {

std::string itemOf(const fs::path& store, std::string_view key) {
    return store.string() + "/settings/" + std::string(key);
}

// The whole text must be the number: "42" gives 42, while "42a", " 42", "+42" and "3000000000",
// too large for an int, give nothing.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

SettingsStore::SettingsStore(fs::path file, FrameEvents* events) : file_(std::move(file)), events_(events) { open(); }

SettingsStore::~SettingsStore() { close(); }

void SettingsStore::open() {
    if (file_.empty()) {
        stopWriting("it has no name");
        return;
    }
    const WebStorage::Check storage = WebStorage::check();
    if (storage.state == WebStorage::State::off) {
        stopWriting("the browser keeps no local storage for this page: " + storage.why);
        return;
    }
    writable_ = true;
    // What is stored still reads; saves wait in memory and are written once there is room.
    if (storage.state == WebStorage::State::full) reportWriteFailure("the page's storage is full: " + storage.why);
}

void SettingsStore::close() {
    // The flush must come before writable_ is cleared, since it writes nothing without it. A
    // second close, such as the destructor's after an explicit one, skips this block.
    if (writable_ && !flush())
        Log::error("settings store " + file_.string() + ": " + std::to_string(unsaved_.size()) +
                   " values saved this run could not be written");
    writable_ = false;
}

void SettingsStore::stopWriting(std::string_view reason) {
    writable_ = false;
    // The flag is shared with reportWriteFailure, so a store logs at most one of the two messages.
    if (failureReported_) return;
    failureReported_ = true;
    Log::error("settings store " + file_.string() + " cannot be written (" + std::string(reason) +
               "); progress of this run is kept in memory only");
}

void SettingsStore::reportWriteFailure(std::string_view reason) {
    // Set even when the message is held back, so that recovery is logged after each spell of
    // failures.
    failing_ = true;
    if (failureReported_) return;
    failureReported_ = true;
    Log::error("settings store " + file_.string() + " could not be written (" + std::string(reason) +
               "); the progress is kept in memory and written as soon as the storage takes it");
}

void SettingsStore::reportWritesRecovered() {
    if (!failing_) return;
    failing_ = false;
    Log::info("settings store " + file_.string() + " is written again; nothing saved was lost");
}

void SettingsStore::reportBadValue(std::string_view key, const std::string& what) const {
    // Local storage holds one item a key: the bad text stays in its item until it is saved over.
    if (badValuesReported_.emplace(key).second)
        Log::error("settings store " + file_.string() + ": key \"" + traceText(key) + "\" " + what);
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    return getInt(key, defaultValue, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()});
}

int SettingsStore::getInt(std::string_view key, int defaultValue, IntRange range) const {
    // A value set this run is returned as it is; the range applies only to stored text.
    if (auto it = written_.find(key); it != written_.end()) return it->second;
    if (file_.empty()) return defaultValue;
    const std::optional<std::string> stored = WebStorage::get(itemOf(file_, key));
    if (!stored) return defaultValue;
    const std::optional<int> value = wholeNumber(*stored);
    if (!value) {
        reportBadValue(key, "does not hold a whole number in range; using " + std::to_string(defaultValue));
        return defaultValue;
    }
    if (*value >= range.min && *value <= range.max) return *value;
    // With a range of 0 to 10, a stored 15 gives 10 and a stored -2 gives 0; the item itself is
    // left unchanged.
    const int clamped = *value < range.min ? range.min : range.max;
    reportBadValue(key, "holds " + std::to_string(*value) + ", outside " + std::to_string(range.min) + " to " +
                            std::to_string(range.max) + "; using " + std::to_string(clamped));
    return clamped;
}

bool SettingsStore::hasKey(std::string_view key) const {
    if (written_.find(key) != written_.end()) return true;
    return !file_.empty() && WebStorage::get(itemOf(file_, key)).has_value();
}

void SettingsStore::setInt(std::string_view key, int value) {
    written_.insert_or_assign(std::string(key), value);
    if (events_) events_->push({.kind = eventKind(EngineEvent::saved), .first = value, .text = events_->keep(key)});
    if (!writable_) return;
    unsaved_.emplace(key);
    flush();
}

bool SettingsStore::flush() {
    if (!writable_) return unsaved_.empty();
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        // The find cannot miss, because setInt fills written_ before it marks a key unsaved. A key
        // set several times while writes fail is written once, with its latest value.
        if (const std::string why = WebStorage::set(itemOf(file_, *it), std::to_string(written_.find(*it)->second));
            !why.empty()) {
            reportWriteFailure(why);
            return false;
        }
        it = unsaved_.erase(it);
    }
    reportWritesRecovered();
    return true;
}

bool SettingsStore::persistent() const { return writable_ && unsaved_.empty(); }

const fs::path& SettingsStore::file() const { return file_; }

fs::path SettingsStore::defaultFile() { return "boxdive/progress"; }

}  // namespace bd
#endif
