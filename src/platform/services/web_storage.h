#pragma once
// The page's local storage (window.localStorage): text under text keys, kept by the browser
// for this site across reloads. Each write is done when it returns. Browser builds only.
#include <optional>
#include <string>
#include <vector>

namespace bd {

class WebStorage {
public:
    // "" when items can be written here, else why not (storage switched off, full, ...).
    static std::string checkWritable();
    static std::optional<std::string> get(const std::string& key);
    // "" when written, else the browser's reason.
    static std::string set(const std::string& key, const std::string& value);
    static void remove(const std::string& key);
    // Every key that starts with prefix, in no particular order.
    static std::vector<std::string> keysStartingWith(const std::string& prefix);
};

}  // namespace bd
