#pragma once
// The character's part of a trace line, and the game events read off its state between two
// lines: landed{y} (y: the height it comes to rest at, 4 above the platform), coin, fever{on},
// player_level{level}, died, finish{kind: "bounce" | "dance"}, dive_goal.
#include <nlohmann/json.hpp>

#include "probe/probeView.h"

namespace bd {
class FrameEvents;
}

class playerTrace {
public:
    // {"state","pos","xFunc","dYdx","playerLevel","fever","finger"}, numbers rounded to 6 decimals.
    static nlohmann::ordered_json line(const mainSphere& player);
    // The character's fields of a probe's view: the numbers of that part without a line.
    static void see(const mainSphere& player, probeView& view);

    // A new character (a scene load) starts from nothing seen.
    void watch(const mainSphere* player);
    void recordEvents(bd::FrameEvents& events);

private:
    const mainSphere* player_ = nullptr;
    int landings_ = 0;
    int coins_ = 0;
    bool fever_ = false;
    int playerLevel_ = 0;
    bool died_ = false;
    bool levelEnd_ = false;
    bool diveGoal_ = false;
};
