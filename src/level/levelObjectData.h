#pragma once
#include <vector>

#include "level/SetObject.h"

// The root of a level file.
struct levelObjectData {
    std::vector<SetObject> allSetObjects;  // top set first; at least setNumber of them
    int setNumber = 0;                     // sets to build; fixes the tower's depth
    int aEOL = 0;                          // end-of-level platform: base colour,
    int bEOL = 0;                          // colour step along x,
    int cEOL = 0;                          // colour step along z
};
