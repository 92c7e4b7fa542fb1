#pragma once
// The trace's view of the game. Every frame it derives the game's events of the frame from the
// game's state and pushes them to the frame's queue, so that no event calls are spread through
// the game; only for a line that is written does it fill the line's game fields.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "probe/playerTrace.h"
#include "probe/probeView.h"

namespace bd {
class World;
class FrameEvents;
struct FrameEvent;
}  // namespace bd

class traceProbe {
public:
    // After the frame's last hook: the game's events into world.events(), and the view.
    void observe(bd::World& world);
    // After observe, for a line that is written: the game's fields of the frame's line.
    void fill(bd::World& world, nlohmann::ordered_json& line);
    const probeView& view() const { return view_; }

    // A game event as the trace writes it; null for a kind that is not the game's.
    static nlohmann::ordered_json eventJson(const bd::FrameEvents& events, const bd::FrameEvent& event);
    // The names of the game's kinds, by kind (gameEventNames), for --until.
    static const std::vector<std::string>& eventTypes();

private:
    void lookUp(bd::World& world);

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
    probeView view_;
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
