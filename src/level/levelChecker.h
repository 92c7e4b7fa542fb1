#pragma once
#include <filesystem>
#include <ostream>

// Checks a folder of level files: every *.json in it (but *.schema.json) must read cleanly and
// each level the game can ask for (0 to 12) must have its file. One line per problem,
// "<file>: <where>: <message>", and one per warning, "<file>: <where>: warning: <message>",
// which fails nothing.
// Returns 0 when all is well, 1 when a file has problems or is missing, 2 when the folder is unusable.
int checkLevelFolder(const std::filesystem::path& dir, std::ostream& out);
