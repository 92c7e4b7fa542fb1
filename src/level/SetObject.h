#pragma once
#include <vector>

#include "level/SoloTNTs.h"
#include "level/coinSet.h"
#include "level/platform.h"
#include "level/platformSet.h"

// One 100-unit band of the tower; every list may be empty.
struct SetObject {
    std::vector<coinSet> coinSets;  // only built in a level's first three sets
    std::vector<platformSet> platformSets;
    std::vector<platform> platforms;
    std::vector<SoloTNTs> soloTNTs;
};
