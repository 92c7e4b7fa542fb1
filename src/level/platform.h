#pragma once
#include <vector>

// A single ring platform.
struct platform {
    int colorStart = 0;
    int colorStep = 0;
    float y0 = 0.0f;        // depth below the set's top
    std::vector<int> TNTs;  // box indices 0..9 turned into TNT sticks
};
