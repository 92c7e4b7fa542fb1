#include "level/levelFileReader.h"

#include <nlohmann/json.hpp>

#include "game/levelCatalogue.h"
#include "level/levelDirectReader.h"
#include "level/levelJsonMapper.h"
#include "level/levelJsonParser.h"
#include "platform/services/bounded_read.h"
#include "platform/services/data_folder.h"

namespace {

// JSON is UTF-8 text with no raw control byte but tab, line feed and return, anywhere. The
// parser takes a NUL for the end of its input, so what follows one would go unread.
std::size_t firstByteNotText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return i;
            ++i;
            continue;
        }
        // The shortest form only, and no surrogate halves.
        const std::size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                                   : c >= 0xE0 && c <= 0xEF ? 3
                                   : c >= 0xF0 && c <= 0xF4 ? 4
                                                            : 0;
        if (length == 0 || i + length > text.size()) return i;
        const unsigned char second = static_cast<unsigned char>(text[i + 1]);
        const unsigned char low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
        if (second < low || second > high) return i;
        for (std::size_t k = 2; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return i;
        i += length;
    }
    return text.size();
}

}  // namespace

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
    if (std::size_t at = firstByteNotText(text); at < text.size()) {
        static const char hex[] = "0123456789abcdef";
        const unsigned char c = static_cast<unsigned char>(text[at]);
        result.problems.push_back({levelJsonParser::lineAndColumn(text, at),
                                   "byte " + std::to_string(at) + " (0x" + hex[c >> 4] + hex[c & 15] +
                                       ") is not text; a level file is JSON in UTF-8"});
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
    // For a 10-character path the first 12 characters are compared and, on a match, cut off. Any
    // other message is kept whole.
    const bool named = file.error.compare(0, path.size() + 2, path + ": ") == 0;
    levelReadResult result;
    result.problems.push_back({path, named ? file.error.substr(path.size() + 2) : file.error});
    return result;
}

levelReadResult levelFileReader::readLevelFile(const std::filesystem::path& file) {
    // A bare file name has no parent path, so the current folder stands in.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    return readLevelFile(bd::DataFolder(folder), file.filename().string());
}

std::string levelFileReader::levelFileName(int levelNumber) { return levelCatalogue::fileName(levelNumber); }
