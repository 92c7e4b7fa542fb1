#include "level/levelFileReader.h"

#include <nlohmann/json.hpp>

#include "game/levelCatalogue.h"
#include "level/levelDirectReader.h"
#include "level/levelJsonMapper.h"
#include "level/levelJsonParser.h"
#include "platform/services/bounded_read.h"
#include "platform/services/data_folder.h"

levelReadResult levelFileReader::readLevelText(std::string_view text) {
    levelReadResult result;
    if (text.size() > maxFileBytes) {
        result.problems.push_back({"line 1, column 1", "the level is " + std::to_string(text.size()) +
                                                           " bytes; a level file may have at most " +
                                                           bd::byteCount(maxFileBytes)});
        return result;
    }
    // Nearly every file reads well: straight into the records. Any other goes the full way,
    // which names what is wrong.
    if (std::optional<levelObjectData> data = levelDirectReader::read(text)) {
        result.data = std::move(data);
        return result;
    }
    levelProblem problem;
    std::optional<nlohmann::json> root = levelJsonParser::parse(text, problem);
    if (!root) {
        result.problems.push_back(std::move(problem));
        return result;
    }
    levelObjectData data;
    levelJsonMapper(result.problems).map(*root, data);
    if (result.problems.empty()) result.data = std::move(data);
    return result;
}

levelReadResult levelFileReader::readLevelFile(const bd::DataFolder& folder, std::string_view relative) {
    const bd::ReadResult file = folder.readText(relative, maxFileBytes);
    if (file.ok) return readLevelText(file.text);
    // The folder's message is "PATH: reason"; the path becomes the problem's place.
    const std::string path = folder.pathOf(relative).string();
    const bool named = file.error.compare(0, path.size() + 2, path + ": ") == 0;
    levelReadResult result;
    result.problems.push_back({path, named ? file.error.substr(path.size() + 2) : file.error});
    return result;
}

levelReadResult levelFileReader::readLevelFile(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    return readLevelFile(bd::DataFolder(folder), file.filename().string());
}

std::string levelFileReader::levelFileName(int levelNumber) { return levelCatalogue::fileName(levelNumber); }
