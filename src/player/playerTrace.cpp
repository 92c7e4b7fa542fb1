/*
 * Turns the character's state into trace data in two ways. One call writes a snapshot of it as
 * JSON; the other compares its counters and flags with the values kept from the previous call and
 * records an event for what changed. A new character must be given to watch() first, as that
 * clears the kept values; until then nothing is recorded.
 */
#include "player/playerTrace.h"

#include <cmath>

#include "platform/core/trace_events.h"
#include "platform/core/trace_fields.h"
#include "platform/core/transform.h"
#include "player/mainSphere.h"

namespace {

// Halves round away from zero. For -0.0000001 the scaled value -0.1 rounds to -0.0, which equals
// 0.0 and so leaves as plain 0.0.
double rounded(double v) {
    const double r = std::round(v * 1e6) / 1e6;
    return r == 0.0 ? 0.0 : r;  // no "-0.0" in the trace
}

}  // namespace

nlohmann::ordered_json playerTrace::line(const mainSphere& player) {
    using bd::traceFields::append;
    const glm::vec3 p = player.transform().position();
    nlohmann::ordered_json out = bd::traceFields::object(7);
    append(out, "state", playerStateName(mainSphere::playerState));
    append(out, "pos", bd::traceFields::triple(rounded(p.x), rounded(p.y), rounded(p.z)));
    append(out, "xFunc", rounded(player.xFunc));
    append(out, "dYdx", rounded(player.dYdx));
    append(out, "playerLevel", player.playerLevel);
    append(out, "fever", player.isInFever);
    append(out, "finger", player.fingerDown);
    return out;
}

// The reset also clears player_, so the pointer is set after it. Null is allowed and silences
// recordEvents().
void playerTrace::watch(const mainSphere* player) {
    *this = playerTrace{};
    player_ = player;
}

void playerTrace::recordEvents(bd::TraceEvents& events) {
    if (!player_) return;
    const mainSphere& p = *player_;
    using Event = bd::TraceEvents::Event;
    // However far the count moved, one landing is recorded per call, since only the latest
    // collisionY is known.
    if (p.landingCount != landings_) events.record(Event{{"type", "landed"}, {"y", rounded(p.collisionY)}});
    landings_ = p.landingCount;
    // Coins are caught up one by one: going from 3 to 5 records two events.
    for (; coins_ < p.coinCount; ++coins_) events.record(bd::traceFields::event("coin"));
    if (p.isInFever != fever_) events.record(Event{{"type", "fever"}, {"on", p.isInFever}});
    fever_ = p.isInFever;
    if (p.playerLevel != playerLevel_) events.record(Event{{"type", "player_level"}, {"level", p.playerLevel}});
    playerLevel_ = p.playerLevel;
    // Only the change to true counts, so a character that stays dead is reported once.
    if (p.died && !died_) events.record(Event{{"type", "died"}});
    died_ = p.died;
    if (p.levelEndReached && !levelEnd_)
        events.record(Event{{"type", "finish"}, {"kind", p.finishingPlayerLevel > 0 ? "bounce" : "dance"}});
    levelEnd_ = p.levelEndReached;
    if (p.diveGoalReached && !diveGoal_) events.record(Event{{"type", "dive_goal"}});
    diveGoal_ = p.diveGoalReached;
}
