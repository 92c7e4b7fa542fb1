#pragma once
// Object names, kept once each: tens of thousands of objects share a few dozen names, so an
// object holds a pointer to its name rather than a string of its own (string interning).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace bd {

class NameTable {
public:
    // The kept copy of `name`; it lives as long as the table.
    const std::string* intern(std::string_view name) {
        if (auto it = names_.find(name); it != names_.end()) return &*it;
        return &*names_.emplace(name).first;
    }
    std::size_t size() const { return names_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> names_;
};

}  // namespace bd
