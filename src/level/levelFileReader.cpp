#include "level/levelFileReader.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "level/levelJsonMapper.h"

namespace {

// nlohmann reports the 1-based count of bytes read when it gave up; the offending byte is the
// last one read. Columns count characters, not bytes, as editors do.
std::string lineAndColumn(std::string_view text, std::size_t bytesRead) {
    std::size_t at = bytesRead == 0 ? 0 : bytesRead - 1;
    if (at > text.size()) at = text.size();
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 1, column 5:
// syntax error while parsing value - unexpected '}'; expected ..."; keep only the part after
// the position, since the position is given separately.
std::string parseMessage(const std::string& what) {
    std::size_t colon = what.find(": ");
    std::string message = colon == std::string::npos ? what : what.substr(colon + 2);
    return message.empty() ? "malformed JSON" : message;
}

}  // namespace

levelReadResult levelFileReader::readLevelText(std::string_view text) {
    levelReadResult result;
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        result.problems.push_back({lineAndColumn(text, e.byte), parseMessage(e.what())});
        return result;
    } catch (const nlohmann::json::exception& e) {
        result.problems.push_back({"line 1, column 1", parseMessage(e.what())});
        return result;
    }

    levelObjectData data;
    levelJsonMapper(result.problems).map(root, data);
    if (result.problems.empty()) result.data = std::move(data);
    return result;
}

levelReadResult levelFileReader::readLevelFile(const std::filesystem::path& file) {
    levelReadResult result;
    const std::string where = file.string();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        result.problems.push_back({where, "file not found"});
        return result;
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        result.problems.push_back({where, "not a regular file"});
        return result;
    }
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        result.problems.push_back({where, "cannot read the file's size: " + ec.message()});
        return result;
    }
    if (size > maxFileBytes) {
        result.problems.push_back({where, "file is " + std::to_string(size) + " bytes; a level file may have at most " +
                                              std::to_string(maxFileBytes)});
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in && size > 0) text << in.rdbuf();
    if (!in) {
        result.problems.push_back({where, "cannot be read"});
        return result;
    }
    return readLevelText(text.str());
}

std::string levelFileReader::levelFileName(int levelNumber) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%03d", levelNumber);
    return std::string("level") + digits + ".json";
}
