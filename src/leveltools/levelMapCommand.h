#pragma once
// boxdive --level-map N|FILE.json --out FILE.png [--night]: reads the level as the game does,
// reports its problems like the checker, and writes its map.
#include <ostream>

#include "platform/app/command_line.h"

// The exit status: 0 written, 1 the level or the picture failed, 2 a bad argument.
int runLevelMapCommand(const bd::CommandLine& options, std::ostream& out, std::ostream& err);
