#pragma once
// A level file that reads well, read straight into the records: no JSON document is built
// between the text and the records, and no place is named, so a level costs a few
// instructions a byte instead of a tree of maps. It takes only what it is sure of: plain
// ASCII, strictly formed numbers, each known key once, every value as the records want it.
// Anything else (a problem, an escape, a duplicate, a bound passed) and it gives up; the full
// reader (levelJsonParser and levelJsonMapper) then reads the file and says what is wrong.
// What it returns is what the full reader returns for the same text.
#include <optional>
#include <string_view>

#include "level/levelObjectData.h"

class levelDirectReader {
public:
    static std::optional<levelObjectData> read(std::string_view text);
};
