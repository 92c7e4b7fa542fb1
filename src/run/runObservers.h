#pragma once
// What watches a player's run after every frame: the trace probe derives the frame's events,
// the look director reads what it saw, and the sound and look directors hear the events. The
// game and the cost tool wire the same ones, so what is measured is what a player runs.
#include <functional>

#include "look/lookDirector.h"
#include "platform/app/app.h"
#include "probe/traceProbe.h"
#include "sound/soundDirector.h"

class runObservers {
public:
    explicit runObservers(bool mute) : sound_(mute) {}
    runObservers(const runObservers&) = delete;
    runObservers& operator=(const runObservers&) = delete;

    // The observe, probe, eventJson, listen and eventTypes hooks; `alsoHear` hears the frame's
    // events after the directors.
    void wire(bd::GameHooks& hooks, std::function<void(const bd::FrameEvents&)> alsoHear = {});

    // The sound bank is synthesized the first time the sound director hears a frame.
    void hearNothing(bd::Engine& engine) { sound_.hear(engine, {}); }

private:
    traceProbe probe_;
    lookDirector look_;
    soundDirector sound_;
};
