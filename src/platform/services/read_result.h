#pragma once
#include <string>

namespace bd {

// The text of a file, or why there is none (the message names the file).
struct ReadResult {
    bool ok = false;
    std::string text;
    std::string error;
};

}  // namespace bd
