#pragma once
// Input scripts: one input a line, `#` starts a comment.
//   T press X Y | T move X Y | T release | T cancel | T tap NAME
// T is seconds of unscaled time since start, or @F, a frame number.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bd {

struct ScriptLine {
    enum class Action { press, move, release, cancel, tap };
    Action action = Action::press;
    bool atFrame = false;
    double time = 0.0;  // seconds, when !atFrame
    long frame = 0;     // when atFrame
    float x = 0.0f, y = 0.0f;
    std::string name;  // for tap
    int lineNumber = 0;
};

struct ScriptParseResult {
    std::vector<ScriptLine> lines;
    std::string error;  // "FILE:LINE: message" on the first bad line
};

// A hand-written or recorded script is a few kB; the limit keeps a wrong file from filling memory.
inline constexpr std::uintmax_t maxScriptBytes = 4u << 20;
// Positions are screen pixels; far outside any screen they can only be a mistake.
inline constexpr double maxScriptCoordinate = 100000.0;

ScriptParseResult parseScript(std::string_view text, const std::string& fileName);

}  // namespace bd
