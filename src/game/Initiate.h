#pragma once
#include <string>

// The one entry point of the fading transition.
class Initiate {
public:
    static void Fade(const std::string& scene);
};
