#pragma once
#include <vector>

// A block of coin rows, 2 units apart, each row's coins 2 units apart.
struct coinSet {
    float y0 = 0.0f;  // depth of the first row below the set's top
    int rowNumber = 0;
    int coinsPerRow = 0;
    std::vector<float> centers;  // x of the middle of row k; one entry per row
};
