#pragma once
// Feeds a parsed script into the input, each line in the first frame that starts at or after
// its time (or at its frame number).
#include <vector>

#include "platform/app/script.h"

namespace bd {

class World;
class Input;

class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptLine> lines, World& world, Input& input);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Called once per frame, before the input gathers its events.
    void feed();
    bool finished() const { return next_ >= lines_.size(); }

private:
    bool due(const ScriptLine& line) const;
    void apply(const ScriptLine& line);
    void missedTap(const ScriptLine& line);

    std::vector<ScriptLine> lines_;
    std::size_t next_ = 0;
    long missedTaps_ = 0;
    World& world_;
    Input& input_;
};

}  // namespace bd
