#pragma once
// The page's local storage (window.localStorage): text under text keys, kept by the browser
// for this site across reloads. Each write is done when it returns. Browser builds only.
#include <optional>
#include <string>
#include <vector>

namespace bd {

class WebStorage {
public:
    // Whether items can be written here now. A full storage still reads, and takes writes
    // again once room is made; a storage switched off does neither.
    enum class State { writable, full, off };
    struct Check {
        State state = State::writable;
        std::string why;  // the browser's reason when not writable
    };
    static Check check();
    static std::optional<std::string> get(const std::string& key);
    // "" when written, else the browser's reason.
    static std::string set(const std::string& key, const std::string& value);
    static void remove(const std::string& key);
    // Every key that starts with prefix, in no particular order.
    static std::vector<std::string> keysStartingWith(const std::string& prefix);
};

}  // namespace bd
