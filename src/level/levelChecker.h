#pragma once
#include <filesystem>
#include <ostream>
#include <string>

#include "level/characterReach.h"

namespace bd {
class DataFolder;
}

// Checks a folder of level files: every *.json in it (but *.schema.json) must read cleanly, the
// tutorial and level 1 must be there, and no level file may come after a gap in the numbers
// (the game never plays it). One line per problem, "<file>: <where>: <message>", and one per
// warning, "<file>: <where>: warning: <message>", which fails nothing: among them what stands
// above the character's start (`reach`), and a file the game never plays as a level.
// Returns 0 when all is well, 1 when a file has problems or is missing, 2 when the folder is unusable.
// Files are read as the game reads them: through the data folder, with the level reader's limits.
int checkLevelFolder(const bd::DataFolder& data, const std::string& levelsFolder, const characterReach& reach,
                     std::ostream& out);
// A folder of its own: reads are confined to it.
int checkLevelFolder(const std::filesystem::path& dir, const characterReach& reach, std::ostream& out);
// One file on its own, read as the game reads a level (confined to its folder): its problems
// and warnings, or "1 level file OK". Returns 0 or 1.
int checkLevelFile(const std::filesystem::path& file, const characterReach& reach, std::ostream& out);
