#ifdef __EMSCRIPTEN__
#include "platform/services/web_storage.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

namespace bd {
namespace {

// Strings handed back to C++ are malloc'ed by the JavaScript side and freed here; null for none.
// Reading window.localStorage itself throws where the browser forbids storage; a write to a
// full one throws QuotaExceededError (code 22, or 1014 in older browsers). The answer starts
// with "full:" or "off:".
// clang-format off
EM_JS(char*, webStorageCheck, (), {
    const why = (e) => String(e && e.message ? e.message : e);
    let storage;
    try {
        storage = window.localStorage;
        storage.getItem("boxdive:probe");
    } catch (e) {
        return allocateUTF8("off:" + why(e));
    }
    try {
        const probe = "boxdive:probe";
        storage.setItem(probe, "1");
        storage.removeItem(probe);
        return 0;
    } catch (e) {
        const full = e && (e.name === "QuotaExceededError" || e.code === 22 || e.code === 1014);
        return allocateUTF8((full ? "full:" : "off:") + why(e));
    }
});
// clang-format on

// clang-format off
EM_JS(char*, webStorageGet, (const char* key), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key));
        return value === null ? 0 : allocateUTF8(value);
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(char*, webStorageSet, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.message ? e.message : e));
    }
});
// clang-format on

// clang-format off
EM_JS(void, webStorageRemove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});
// clang-format on

// The keys joined by newlines (a key holding a newline is not one of ours).
// clang-format off
EM_JS(char*, webStorageKeys, (const char* prefix), {
    try {
        const start = UTF8ToString(prefix);
        const keys = [];
        for (let i = 0; i < window.localStorage.length; ++i) {
            const key = window.localStorage.key(i);
            if (key !== null && key.startsWith(start) && key.indexOf("\n") < 0) keys.push(key);
        }
        return allocateUTF8(keys.join("\n"));
    } catch (e) {
        return 0;
    }
});
// clang-format on

std::optional<std::string> taken(char* text) {
    if (!text) return std::nullopt;
    std::string out(text);
    std::free(text);
    return out;
}

}  // namespace

WebStorage::Check WebStorage::check() {
    const std::optional<std::string> answer = taken(webStorageCheck());
    if (!answer) return {};
    const bool full = answer->rfind("full:", 0) == 0;
    const std::size_t colon = answer->find(':');
    return {full ? State::full : State::off, colon == std::string::npos ? *answer : answer->substr(colon + 1)};
}

std::optional<std::string> WebStorage::get(const std::string& key) { return taken(webStorageGet(key.c_str())); }

std::string WebStorage::set(const std::string& key, const std::string& value) {
    return taken(webStorageSet(key.c_str(), value.c_str())).value_or("");
}

void WebStorage::remove(const std::string& key) { webStorageRemove(key.c_str()); }

std::vector<std::string> WebStorage::keysStartingWith(const std::string& prefix) {
    std::vector<std::string> keys;
    const std::string joined = taken(webStorageKeys(prefix.c_str())).value_or("");
    for (std::size_t start = 0; start < joined.size();) {
        const std::size_t end = std::min(joined.find('\n', start), joined.size());
        keys.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}

}  // namespace bd
#endif
