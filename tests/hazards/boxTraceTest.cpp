// The trace tells each broken box once, in the frame it broke.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hazards/boxWorld.h"
#include "hazards/myBoxScriptEOL.h"
#include "probe/traceProbe.h"
#include "support/tracedEvents.h"

namespace {

// The frame's events, counted by type.
std::map<std::string, int> taken(bd::World& world) {
    // An event without a type is counted under the empty string. Callers index the returned map
    // directly, which reads 0 for a type that did not occur.
    std::map<std::string, int> count;
    for (const auto& e : takeTracedEvents(world)) ++count[e.value("type", "")];
    return count;
}

TEST(boxTraceTest, EachBrokenBoxIsOneEventInItsFrame) {
    boxtest::BoxWorld game;
    traceProbe probe;
    game.placePlatform(0.0f);
    // Observed once while all boxes are whole, to show that intact boxes raise no event.
    probe.observe(game.world);
    EXPECT_EQ(taken(game.world)["box_broken"], 0);

    bd::SceneObject& sphere = game.probe(15, {8.0f, 0.0f, 0.0f}, 1.0f);  // boxes 0 and 9
    game.frame();
    // Switched off before the next frame so that it can break nothing more; the zero after that
    // frame then shows that boxes already broken are not told again.
    sphere.setActive(false);
    probe.observe(game.world);
    EXPECT_EQ(taken(game.world)["box_broken"], 2);
    game.frame();
    probe.observe(game.world);
    EXPECT_EQ(taken(game.world)["box_broken"], 0);

    bd::SceneObject& eolBox = game.world.instantiate(scenes::dayEndOfLevelBoxTemplate());
    eolBox.transform().setPosition({0.0f, -50.0f, 0.0f});
    eolBox.setActive(true);
    bd::SceneObject& destruction = game.probe(22, {1.0f, -50.5f, 1.0f}, 0.5f);
    game.frame();
    destruction.setActive(false);
    probe.observe(game.world);
    auto count = taken(game.world);
    // The end-of-level box has an event type of its own and must not add to the platform boxes'
    // count.
    EXPECT_EQ(count["eol_box_broken"], 1);
    EXPECT_EQ(count["box_broken"], 0);
}

}  // namespace
