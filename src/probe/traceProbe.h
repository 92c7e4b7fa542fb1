#pragma once
// The trace's view of the game: fills a trace line's game fields and derives the game's
// events of the frame from its state, so that no trace calls are spread through the game.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "player/playerTrace.h"

namespace bd {
class World;
class TraceEvents;
}  // namespace bd

class traceProbe {
public:
    void fill(bd::World& world, nlohmann::ordered_json& line);

    // Every type of event fill() records (the character's included).
    static const std::vector<std::string>& eventTypes();

private:
    // The loader, the HUD parts, the character, the camera and the runner are looked up once
    // per scene load, never every frame: a lookup walks every object of the scene.
    int loaderLoadCount_ = -1;
    class levelLoader* loader_ = nullptr;
    class commentsScript* comments_ = nullptr;
    class powerSliderScript* powerSlider_ = nullptr;
    class levelProgresionScript* levelProgress_ = nullptr;
    class mainSphere* player_ = nullptr;
    class cameraController* camera_ = nullptr;
    class playerManager* runner_ = nullptr;
    playerTrace playerEvents_;
    int lastReadCount_ = 0;
    bool panelWasOpen_ = false;
    // The tower's events: sets built in this load, sticks gone off and removed over the run.
    int lastSetIndex_ = 0;
    int lastTntExploded_ = tntExplodedSoFar();
    int lastTntRemoved_ = tntRemovedSoFar();
    static int tntExplodedSoFar();
    static int tntRemovedSoFar();
    // Boxes of platforms and of the end-of-level floor broken over the run.
    int lastBoxBroken_ = boxesBrokenSoFar();
    int lastEolBoxBroken_ = endOfLevelBoxesBrokenSoFar();
    static int boxesBrokenSoFar();
    static int endOfLevelBoxesBrokenSoFar();
};
