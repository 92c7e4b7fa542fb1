#include "game/levelCatalogue.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "platform/services/data_folder.h"

namespace fs = std::filesystem;

namespace {

// "a", "a and b", "a, b and c"; longer lists by their count and ends.
std::string listOf(const std::vector<std::string>& names) {
    if (names.size() > 3)
        return "the " + std::to_string(names.size()) + " level files " + names.front() + " to " + names.back();
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

}  // namespace

levelCatalogue levelCatalogue::ofFolder(const fs::path& levelsDir) {
    levelCatalogue catalogue;
    catalogue.dir_ = levelsDir;
    // Whatever stands under a level's name counts as there: a file that cannot be read is one of
    // the levels, and playing it says why it cannot be.
    std::vector<bool> present(std::size_t(lastPossibleLevel) + 1, false);
    std::error_code ec;
    fs::directory_iterator it(levelsDir, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (const std::optional<int> level = levelOf(it->path().filename().string()))
            present[std::size_t(*level)] = true;

    int next = 2;
    while (next <= lastPossibleLevel && present[std::size_t(next)]) ++next;
    catalogue.lastLevel_ = next - 1;
    for (int level = next + 1; level <= lastPossibleLevel; ++level)
        if (present[std::size_t(level)]) catalogue.pastTheGap_.push_back(fileName(level));
    if (!catalogue.pastTheGap_.empty()) catalogue.missingFile_ = fileName(next);
    return catalogue;
}

levelCatalogue levelCatalogue::of(const bd::DataFolder& data) { return ofFolder(data.pathOf("levels")); }

std::string levelCatalogue::gapReport() const {
    if (missingFile_.empty()) return {};
    return (dir_ / missingFile_).string() + ": missing; the levels end at level " + std::to_string(lastLevel_) +
           ", and " + listOf(pastTheGap_) + " after it " + (pastTheGap_.size() == 1 ? "is" : "are") + " not played";
}

std::string levelCatalogue::refusal(int level) const {
    // A level past a gap is told by the gap's own report.
    return has(level) ? std::string() : "levels are 0 (the tutorial) to " + std::to_string(lastLevel_);
}

std::string levelCatalogue::fileName(int level) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%03d", level);
    return std::string("level") + digits + ".json";
}

std::optional<int> levelCatalogue::levelOf(std::string_view name) {
    constexpr std::string_view prefix = "level", suffix = ".json";
    if (name.size() != prefix.size() + 3 + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size(), 3);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int level = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), level);
    return level;
}
