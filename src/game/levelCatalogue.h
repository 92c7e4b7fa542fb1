#pragma once
// The levels of the game: the files level000.json, level001.json, ... of the data folder's
// levels/. The tutorial (0) and level 1, where a new game starts, are always levels, whether
// their files read or not; from level 2 on the levels go as far as the files follow one another
// without a gap. A file missing after that ends the levels: the files past it are not played,
// and the gap is told in one line.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bd {
class DataFolder;
}

class levelCatalogue {
public:
    // Names have three digits: level999.json is the last a folder can hold.
    static constexpr int lastPossibleLevel = 999;

    // Levels 0 and 1 only, as when there is no folder to look in.
    levelCatalogue() = default;
    // The level files of `levelsDir`, a folder that holds them.
    static levelCatalogue ofFolder(const std::filesystem::path& levelsDir);
    // The levels/ folder of the data folder.
    static levelCatalogue of(const bd::DataFolder& data);

    int lastLevel() const { return lastLevel_; }
    bool has(int level) const { return level >= 0 && level <= lastLevel_; }

    // The file whose absence ends the levels while later level files are there ("level004.json"),
    // and those later files, in order; both empty when no file is left out.
    const std::string& missingFile() const { return missingFile_; }
    const std::vector<std::string>& filesPastTheGap() const { return pastTheGap_; }
    // "DIR/level004.json: missing; the levels end at level 3, and level005.json after it is not
    // played"; "" when no file is left out.
    std::string gapReport() const;

    // Why `level` is not one of the game's levels ("levels are 0 (the tutorial) to 12"), "" when
    // it is.
    std::string refusal(int level) const;

    // "level" + the number zero-padded to three digits + ".json".
    static std::string fileName(int level);
    // The level a file name stands for ("level013.json" is 13); none for any other name.
    static std::optional<int> levelOf(std::string_view fileName);

private:
    int lastLevel_ = 1;
    std::string missingFile_;
    std::vector<std::string> pastTheGap_;
    std::filesystem::path dir_;
};
