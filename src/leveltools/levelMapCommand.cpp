/*
 * Turns the --level-map argument into a level file, checks it and the output path, reads the level
 * and writes its picture as a PNG. The checks run from cheap to costly, so a bad argument ends
 * with status 2 before the level is read, and a level or picture that fails ends with 1. A missing
 * font is no failure: it costs the labels and a line on the error stream.
 */
#include "leveltools/levelMapCommand.h"

#include <charconv>
#include <filesystem>

#include "game/levelCatalogue.h"
#include "level/levelFileReader.h"
#include "leveltools/levelMap.h"
#include "platform/services/data_folder.h"
#include "platform/services/run_files.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/ui_font.h"

namespace {

// A plain number names a shipped level; anything else is a file.
std::filesystem::path levelFileOf(const bd::CommandLine& options) {
    int number = 0;
    const std::string& arg = options.levelMap;
    // from_chars must consume the whole argument for it to be a number: "12" is level 12, while
    // "12.json" stops at the dot and is taken as a path. So is a number too large for an int,
    // which numberRefusal then catches.
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), number);
    if (ec != std::errc() || end != arg.data() + arg.size()) return arg;
    const std::filesystem::path root =
        options.dataDir.empty() ? bd::DataFolder::defaultRoot() : std::filesystem::path(options.dataDir);
    return root / "levels" / levelFileReader::levelFileName(number);
}

}  // namespace

namespace {

// A number that names no level of the folder (-1, 1000), or one whose file is missing past the
// levels' end, is told by the levels' range rather than as a file name it can never have.
std::string numberRefusal(const bd::CommandLine& options, const std::filesystem::path& file) {
    int number = 0;
    const std::string& arg = options.levelMap;
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), number);
    // An out-of-range number still leaves `end` past its last digit, so a long run of digits is
    // refused as a level, not looked up as a file. An empty result means no objection.
    if (end != arg.data() + arg.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) return {};
    if (ec == std::errc::result_out_of_range) number = -1;  // too many digits for any level
    std::error_code missing;
    // The range is tested before the disk, and the error_code overload keeps a failed lookup from
    // throwing.
    const bool present =
        number >= 0 && number <= levelCatalogue::lastPossibleLevel && std::filesystem::exists(file, missing);
    if (present) return {};
    const std::filesystem::path root =
        options.dataDir.empty() ? bd::DataFolder::defaultRoot() : std::filesystem::path(options.dataDir);
    const std::string why = levelCatalogue::ofFolder(root / "levels").refusal(number);
    return why.empty() ? std::string() : "--level-map " + arg + ": " + why;
}

}  // namespace

int runLevelMapCommand(const bd::CommandLine& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = levelFileOf(options);
    if (const std::string why = numberRefusal(options, file); !why.empty()) {
        err << "boxdive: " << why << "\n";
        return 2;
    }
    const std::filesystem::path picture = options.outFile;
    // A bare file name has an empty parent path and means the current folder, so there is nothing
    // to check.
    if (!picture.parent_path().empty() && !std::filesystem::is_directory(picture.parent_path())) {
        err << "boxdive: --out " << picture.string() << ": no such folder " << picture.parent_path().string() << "\n";
        return 2;
    }
    const std::filesystem::path dataRoot =
        options.dataDir.empty() ? bd::DataFolder::defaultRoot() : std::filesystem::path(options.dataDir);
    if (const std::string clash = bd::checkRunFiles({{"--level-map", file, false}, {"--out", picture, true}}, dataRoot);
        !clash.empty()) {
        err << "boxdive: " << clash << "\n";
        return 2;
    }
    const levelReadResult read = levelFileReader::readLevelFile(file);
    if (!read.data) {
        for (const levelProblem& p : read.problems) {
            err << file.string() << ": ";
            // A problem located at the file itself would otherwise print its name twice.
            if (p.where != file.string()) err << p.where << ": ";
            err << p.message << "\n";
        }
        return 1;
    }
    if (const std::string why = levelMapProblem(*read.data); !why.empty()) {
        err << file.string() << ": " << why << "\n";
        return 1;
    }
    bd::FontAtlas font;
    std::string fontError;
    const std::filesystem::path fontFile = bd::findUiFont(options.dataDir, fontError);
    // An empty path means findUiFont has already filled in fontError, so load must not overwrite
    // it.
    if (!fontFile.empty()) fontError = font.load(fontFile);
    if (!fontError.empty()) err << "boxdive: the map has no labels: " << fontError << "\n";

    const bd::PixelImage map = drawLevelMap(*read.data, {options.night, file.filename().string()}, font);
    if (const std::string why = map.writePng(picture); !why.empty()) {
        err << "boxdive: " << why << "\n";
        return 1;
    }
    out << picture.string() << ": " << map.width() << "x" << map.height() << " map of " << file.string() << "\n";
    return 0;
}
