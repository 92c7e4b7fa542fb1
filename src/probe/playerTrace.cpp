/*
 * Turns the character's state into trace output without changing it. line and see copy the numbers
 * of the moment, while recordEvents compares the character's counters and flags with those it saw
 * at its last call and pushes frame events for the differences. watch has to come first, and again
 * for a new character, because recordEvents pushes nothing until it has one.
 */
#include "probe/playerTrace.h"

#include <cmath>

#include "platform/core/trace_fields.h"
#include "platform/core/transform.h"
#include "player/mainSphere.h"
#include "probe/gameEvent.h"

namespace {

double rounded(double v) {
    // -0.0000002 scales to -0.2 and rounds to -0.0, which compares equal to 0.0 and leaves as
    // plain zero.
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

void playerTrace::see(const mainSphere& player, probeView& view) {
    const glm::vec3 p = player.transform().position();
    view.player = true;
    view.playerPos = glm::vec3(glm::dvec3(rounded(p.x), rounded(p.y), rounded(p.z)));
    view.state = mainSphere::playerState;
    view.fever = player.isInFever;
    view.playerLevel = player.playerLevel;
}

void playerTrace::watch(const mainSphere* player) {
    *this = playerTrace{};
    player_ = player;
}

void playerTrace::recordEvents(bd::FrameEvents& events) {
    if (!player_) return;
    const mainSphere& p = *player_;
    // Several landings since the last call give one event, with the latest height; coins give one
    // each, so 3 seen and 5 counted pushes two.
    if (p.landingCount != landings_)
        events.push({.kind = eventKind(gameEvent::landed), .number = rounded(p.collisionY)});
    landings_ = p.landingCount;
    for (; coins_ < p.coinCount; ++coins_) events.push({.kind = eventKind(gameEvent::coin)});
    if (p.isInFever != fever_) events.push({.kind = eventKind(gameEvent::fever), .flag = p.isInFever});
    fever_ = p.isInFever;
    if (p.playerLevel != playerLevel_) events.push({.kind = eventKind(gameEvent::playerLevel), .first = p.playerLevel});
    playerLevel_ = p.playerLevel;
    // Reported on the change from false to true; a flag that stays set adds nothing.
    if (p.died && !died_) events.push({.kind = eventKind(gameEvent::died)});
    died_ = p.died;
    if (p.levelEndReached && !levelEnd_)
        events.push({.kind = eventKind(gameEvent::finish), .flag = p.finishingPlayerLevel > 0});
    levelEnd_ = p.levelEndReached;
    if (p.diveGoalReached && !diveGoal_) events.push({.kind = eventKind(gameEvent::diveGoal)});
    diveGoal_ = p.diveGoalReached;
}
