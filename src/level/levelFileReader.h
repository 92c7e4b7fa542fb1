#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/levelObjectData.h"

namespace bd {
class DataFolder;
}

struct levelProblem {
    std::string where;  // "line L, column C", a JSON path such as allSetObjects[3].platforms[0].TNTs, or a file
    std::string message;
};

struct levelReadResult {
    std::optional<levelObjectData> data;  // set only when there are no problems
    std::vector<levelProblem> problems;
};

// Reads level files into the level records and checks them against everything the world
// generator relies on, so a bad file is reported instead of half built. The game and the
// level checker both read through here: one reader, one set of limits.
class levelFileReader {
public:
    static levelReadResult readLevelText(std::string_view text);
    // A file of the data folder, confined to it as every read of shipped data is; a file that
    // cannot be read is one problem whose place is the file's path.
    static levelReadResult readLevelFile(const bd::DataFolder& folder, std::string_view relative);
    // A file on its own: confined to the folder it is in.
    static levelReadResult readLevelFile(const std::filesystem::path& file);

    // "level" + the number zero-padded to at least three digits + ".json" (levelCatalogue's names).
    static std::string levelFileName(int levelNumber);

    static constexpr std::size_t maxProblems = 50;            // per file; a broken file rarely needs more
    static constexpr std::uintmax_t maxFileBytes = 1u << 20;  // 1 MiB; shipped levels are a few kB
};
