#pragma once
// How high the character ever is, as the tools that read levels need it: a level begins with it
// at its start, and a leap from there is the highest it goes. The game's own figures are in
// scenes/playerTuning.h.
struct characterReach {
    float start = 0.0f;    // world y of its centre when the level begins
    float highest = 0.0f;  // world y of the top of its body at the top of a leap from the start
};
