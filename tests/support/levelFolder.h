#pragma once
// A data folder of a test's own that holds the levels it names: a shipped level's own file
// where there is one, and past the shipped levels copies of level 1 under the later numbers.
#include <filesystem>
#include <string>
#include <vector>

#include "game/levelCatalogue.h"

inline std::filesystem::path dataFolderWith(const std::filesystem::path& root, const std::vector<int>& levels) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(BOXDIVE_TEST_DATA_DIR) / "levels";
    fs::create_directories(root / "levels");
    for (const int level : levels) {
        const fs::path own = shipped / levelCatalogue::fileName(level);
        fs::copy_file(fs::exists(own) ? own : shipped / levelCatalogue::fileName(1),
                      root / "levels" / levelCatalogue::fileName(level), fs::copy_options::overwrite_existing);
    }
    return root;
}

// 0, 1, ..., last.
inline std::vector<int> levelsUpTo(int last) {
    std::vector<int> levels;
    for (int level = 0; level <= last; ++level) levels.push_back(level);
    return levels;
}
