#pragma once

// A moving group of TNT sticks, side by side 2 units apart.
struct SoloTNTs {
    int numberOfTNTs = 0;
    int moveInt = 0;     // 1 along x, 2 up and down, 3 diagonal, 4 circular, else standing
    float y0 = 0.0f;     // depth of the start height below the set's top
    float y1 = 0.0f;     // depth of the second height below the set's top
    float x0 = 0.0f;     // world x of the start position
    float x1 = 0.0f;     // world x of the second position
    float speed = 0.0f;  // radians per second (kinds 1-3); kind 4 turns speed x 60 degrees per second
};
