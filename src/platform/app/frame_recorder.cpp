/*
 * Closes a frame after it has run: collects its events, lets the game answer them, advances the
 * sound, counts towards --until and writes the trace line. The observe hook must come before the
 * events are taken, or what it pushes would miss this frame.
 */
#include "platform/app/frame_recorder.h"

#include <cmath>
#include <cstdio>

#include "platform/app/engine.h"
#include "platform/app/event_types.h"
#include "platform/app/trace_event_json.h"

namespace bd {
namespace {

// Six decimals: 0.0166666667 is written as 0.016667.
double rounded(double v) { return std::round(v * 1e6) / 1e6; }

}  // namespace

FrameRecorder::FrameRecorder(Engine& engine, const GameHooks& hooks, const CommandLine& options, int bootstrapLoads,
                             std::ostream* trace, bool narrate)
    : engine_(engine),
      hooks_(hooks),
      options_(options),
      bootstrapLoads_(bootstrapLoads),
      trace_(trace),
      narrate_(narrate),
      untilKind_(options.untilEvent.empty() ? -1 : eventKindNamed(options.untilEvent, hooks.eventTypes)) {}

void FrameRecorder::endFrame(long frame) {
    World& world = engine_.world();
    if (hooks_.observe) hooks_.observe(engine_);
    world.events().takeInto(frame_);
    nlohmann::ordered_json line;
    if (trace_) {
        line["frame"] = frame;
        line["t"] = rounded(world.time().time);
        line["dt"] = rounded(world.time().deltaTime);
        line["scene"] = world.sceneName();
        // Start-up loads are left out: a count of 3 with 1 from start-up shows 2.
        line["loads"] = world.loadCount() - bootstrapLoads_;
        if (hooks_.probe) hooks_.probe(engine_, line);
    }
    if (hooks_.listen) hooks_.listen(engine_, frame_);
    // The frame's sound, in step with the frame loop's own clock.
    engine_.audio().advance(world.time().unscaledDeltaTime);
    for (const FrameEvent& e : frame_) {
        // The count runs across frames, so two matches here and one later satisfy a count of 3.
        // The loop goes on after that, so the frame's remaining events are still told.
        if (e.kind == untilKind_ && ++untilSeen_ >= options_.untilCount) untilReached_ = true;
        if (narrate_ && e.kind != eventKind(EngineEvent::log))
            std::printf("frame %ld: %s\n", frame, traceEventJson(frame_, e, hooks_.eventJson).dump().c_str());
    }
    if (trace_) {
        line["events"] = traceEventsJson(frame_, hooks_.eventJson);
        *trace_ << line.dump() << '\n';
        ++linesBuilt_;
        if (flushEveryLine_) trace_->flush();
    }
}

}  // namespace bd
