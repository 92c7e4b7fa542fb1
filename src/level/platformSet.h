#pragma once
#include <vector>

#include "level/TNTset.h"

// A run of ring platforms stacked 2 units apart.
struct platformSet {
    int colorStart = 0;    // colour of box 0 of the first row
    int colorStep = 0;     // from box to box within a row
    int colorStepRow = 0;  // added to the row's start colour for each following row
    float y0 = 0.0f;       // depth of the top row below the set's top
    int rowNumber = 0;
    std::vector<TNTset> TNTsets;  // entry k holds the TNT boxes of row rowsOfTNTs[k]
    std::vector<int> rowsOfTNTs;  // rows carrying TNT, increasing
};
