#ifdef __EMSCRIPTEN__
// The settings store of the browser build: the same integers under the same keys, with the same
// defaults, each kept as one item of the page's local storage, "<store>/settings/<key>", holding
// its decimal text. The store's name stands where the desktop has its file ("boxdive/progress";
// --save NAME picks another). A write is its own item, done when setItem returns, so a reload or
// a closed tab never loses what was saved before.
#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/trace_events.h"
#include "platform/services/settings_store.h"
#include "platform/services/trace_values.h"
#include "platform/services/web_storage.h"

namespace bd {
namespace fs = std::filesystem;

namespace {

std::string itemOf(const fs::path& store, std::string_view key) {
    return store.string() + "/settings/" + std::string(key);
}

std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

SettingsStore::SettingsStore(fs::path file, TraceEvents* events) : file_(std::move(file)), events_(events) {
    open();
}

SettingsStore::~SettingsStore() { close(); }

void SettingsStore::open() {
    if (file_.empty()) {
        failWrites("it has no name");
        return;
    }
    if (const std::string why = WebStorage::checkWritable(); !why.empty()) {
        failWrites("the browser keeps no local storage for this page: " + why);
        return;
    }
    writable_ = true;
}

void SettingsStore::close() { writable_ = false; }

void SettingsStore::failWrites(std::string_view reason) {
    writable_ = false;
    if (failureReported_) return;
    failureReported_ = true;
    Log::error("settings store " + file_.string() + " cannot be written (" + std::string(reason) +
               "); progress of this run is kept in memory only");
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    if (auto it = written_.find(key); it != written_.end()) return it->second;
    if (file_.empty()) return defaultValue;
    const std::optional<std::string> stored = WebStorage::get(itemOf(file_, key));
    if (!stored) return defaultValue;
    if (const std::optional<int> value = wholeNumber(*stored)) return *value;
    if (badValuesReported_.emplace(key).second)
        Log::error("settings store " + file_.string() + ": key \"" + traceText(key) +
                   "\" does not hold a whole number in range; using " + std::to_string(defaultValue));
    return defaultValue;
}

bool SettingsStore::hasKey(std::string_view key) const {
    if (written_.find(key) != written_.end()) return true;
    return !file_.empty() && WebStorage::get(itemOf(file_, key)).has_value();
}

void SettingsStore::setInt(std::string_view key, int value) {
    written_.insert_or_assign(std::string(key), value);
    if (events_) events_->record(TraceEvents::Event{{"type", "saved"}, {"key", traceText(key)}, {"value", value}});
    if (!persistent()) return;
    if (const std::string why = WebStorage::set(itemOf(file_, key), std::to_string(value)); !why.empty())
        failWrites(why);
}

bool SettingsStore::persistent() const { return writable_; }

const fs::path& SettingsStore::file() const { return file_; }

fs::path SettingsStore::defaultFile() { return "boxdive/progress"; }

}  // namespace bd
#endif
