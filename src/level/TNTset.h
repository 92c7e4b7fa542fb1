#pragma once
#include <vector>

// The TNT boxes of one platform row of a run.
struct TNTset {
    std::vector<int> TNTList;  // box indices 0..9 of the ring turned into TNT sticks
};
