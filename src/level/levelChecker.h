#pragma once
#include <filesystem>
#include <ostream>
#include <string>

namespace bd {
class DataFolder;
}

// Checks a folder of level files: every *.json in it (but *.schema.json) must read cleanly and
// each level the game can ask for (0 to 12) must have its file. One line per problem,
// "<file>: <where>: <message>", and one per warning, "<file>: <where>: warning: <message>",
// which fails nothing.
// Returns 0 when all is well, 1 when a file has problems or is missing, 2 when the folder is unusable.
// Files are read as the game reads them: through the data folder, with the level reader's limits.
int checkLevelFolder(const bd::DataFolder& data, const std::string& levelsFolder, std::ostream& out);
// A folder of its own: reads are confined to it.
int checkLevelFolder(const std::filesystem::path& dir, std::ostream& out);
