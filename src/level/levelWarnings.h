#pragma once
// What a level file may say but its author likely did not mean; the game lays it out as written,
// the checker points it out and passes the file.
#include <vector>

#include "level/characterReach.h"
#include "level/levelFileReader.h"
#include "level/levelObjectData.h"

// A box index listed twice in one TNT list: the game places two sticks at that box's place.
// Anything of a built set that stays above the character's start: the character falls from
// there, so only a leap from the start meets it, and above the leap's top nothing does.
std::vector<levelProblem> levelWarnings(const levelObjectData& level, const characterReach& reach);
