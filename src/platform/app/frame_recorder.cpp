/*
 * Closes each frame: it builds the trace line from the world's state, takes the frame's events,
 * shows them to the game, advances the sound and checks the events against `--until`. The line is
 * written last, once its events have been looked at.
 */
#include "platform/app/frame_recorder.h"

#include <cmath>
#include <cstdio>

#include "platform/app/engine.h"

namespace bd {
namespace {

// Six decimals: a float 0.1 widened to double, 0.10000000149, is traced as 0.1.
double rounded(double v) { return std::round(v * 1e6) / 1e6; }

}  // namespace

FrameRecorder::FrameRecorder(Engine& engine, const GameHooks& hooks, const CommandLine& options, int bootstrapLoads,
                             std::ostream* trace, bool narrate)
    : engine_(engine),
      hooks_(hooks),
      options_(options),
      bootstrapLoads_(bootstrapLoads),
      trace_(trace),
      narrate_(narrate) {}

void FrameRecorder::endFrame(long frame) {
    World& world = engine_.world();
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["t"] = rounded(world.time().time);
    line["dt"] = rounded(world.time().deltaTime);
    line["scene"] = world.sceneName();
    line["loads"] = world.loadCount() - bootstrapLoads_;
    if (hooks_.probe) hooks_.probe(engine_, line);
    std::vector<TraceEvents::Event> events = world.events().take();
    if (hooks_.listen) hooks_.listen(engine_, events);
    // The frame's sound, in step with the frame loop's own clock.
    engine_.audio().advance(world.time().unscaledDeltaTime);
    for (const auto& e : events) {
        // The count rises only on a matching event, across frames. With a count of 2, the second
        // match ends the run.
        if (!options_.untilEvent.empty() && e.value("type", "") == options_.untilEvent &&
            ++untilSeen_ >= options_.untilCount)
            untilReached_ = true;
        if (narrate_ && e.value("type", "") != "log") std::printf("frame %ld: %s\n", frame, e.dump().c_str());
    }
    if (trace_) {
        // Moved only here, because the loop above still reads the events.
        line["events"] = std::move(events);
        *trace_ << line.dump() << '\n';
        if (flushEveryLine_) trace_->flush();
    }
}

}  // namespace bd
