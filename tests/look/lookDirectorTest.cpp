// The look director: each moment sets its drawn-only touches and lets them go, a scene load
// drops them, the same frames give the same touches, and night changes the light.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "look/lookDirector.h"
#include "platform/render/render_settings.h"
#include "scenes/lookTuning.h"
#include "scenes/towerTemplates.h"

namespace {

using Json = nlohmann::ordered_json;
// One frame at 60 a second. hear() gets it on each frame played, so the frame counts in this file
// are times: 30 frames are half a second, 240 are four.
constexpr float dt = 1.0f / 60.0f;

// The part of a trace line these tests hand to see(). Player and camera stay at the same places in
// each call, so a view offset that appears comes from the look director and not from a camera that
// moved.
Json line(const std::string& state, bool fever = false, int playerLevel = 0) {
    return Json{
        {"player", {{"state", state}, {"pos", {1.0, -30.0, 0.0}}, {"fever", fever}, {"playerLevel", playerLevel}}},
        {"camera", {{"pos", {0.0, -10.0, -40.0}}, {"pitch", 30.0}, {"yaw", 0.0}}}};
}

Json event(const std::string& type) { return Json{{"type", type}}; }

// Feeds `frames` frames of `state`, the events on the first one.
void play(lookDirector& look, bd::RenderSettings& out, const Json& seen, std::vector<Json> events, int frames,
          bool night = false) {
    // The events go in once, on frame 0, and later frames pass an empty list. Handing them over on
    // each frame would start the moment again and again, and it would never be seen to age or end.
    // see() runs before hear() in each frame, as hear() is the call that fills `out`.
    for (int i = 0; i < frames; ++i) {
        look.see(seen);
        look.hear(i == 0 ? events : std::vector<Json>{}, dt, night, out);
    }
}

bool anySeeThrough(const bd::RenderSettings& s) {
    for (const bd::DrawnEffect& e : s.effects)
        if (e.seeThrough) return true;
    return false;
}

// Adds each comparison as 0 or 1, so effects of another kind count nothing.
int countOf(const bd::RenderSettings& s, bd::MeshKind kind) {
    int n = 0;
    for (const bd::DrawnEffect& e : s.effects) n += e.kind == kind;
    return n;
}

struct MomentCase {
    const char* name;
    std::string state;
    bool fever;
    std::vector<Json> events;
    // The frame that brings the events is counted: 3 means that frame and two more without events.
    int framesIn;    // when the moment is at its height
    bool veils;      // a flash or a darkening over the view
    bool shakes;     // the drawn view leaves the camera
    bool glows;      // something drawn through what stands in front
    bool confetti;   // quads flying
    bool warms;      // a haze over the view
    // Counted from the height of the moment, not from its start: the smash is looked at after 2
    // frames and again after 30 more.
    int framesToGo;  // by then it has gone (0: it lasts while the state does)
};

class LookMoments : public ::testing::TestWithParam<MomentCase> {};

TEST_P(LookMoments, SetTheirTouchesAtTheirHeightAndLetThemGo) {
    const MomentCase& c = GetParam();
    lookDirector look;
    bd::RenderSettings out;
    // One quiet frame in a freshly loaded scene comes first, so the moment is entered by a change
    // of state from idle and nothing older is in the picture.
    play(look, out, line("idle"), {event("scene_loaded")}, 1);
    play(look, out, line(c.state, c.fever, 2), c.events, c.framesIn);
    // Each flag is compared for equality and not just for truth, so a touch that shows up where
    // the case says false fails as surely as one that is missing.
    EXPECT_EQ(out.veil.a > 0.0f, c.veils) << c.name;
    EXPECT_EQ(out.viewOffset != glm::vec3(0.0f), c.shakes) << c.name;
    EXPECT_EQ(anySeeThrough(out), c.glows) << c.name;
    EXPECT_EQ(countOf(out, bd::MeshKind::quad) > 0, c.confetti) << c.name;
    EXPECT_EQ(out.warmth != glm::vec3(0.0f), c.warms) << c.name;
    // A case with 0 has no end to wait for, so only its height is checked.
    if (c.framesToGo == 0) return;
    // A death has to stay a death while its blast fades; the other moments move on to "stopped",
    // which also drops the fever flag. The veil is left out of the checks below because it lasts
    // through the wait after a death, as TheWaitAfterADeathDarkensAndKeepsMoving shows.
    play(look, out, line(c.state == "died" ? "died" : "stopped"), {}, c.framesToGo);
    EXPECT_EQ(out.viewOffset, glm::vec3(0.0f)) << c.name;
    EXPECT_FALSE(anySeeThrough(out)) << c.name;
    EXPECT_EQ(countOf(out, bd::MeshKind::quad), 0) << c.name;
    EXPECT_EQ(out.warmth, glm::vec3(0.0f)) << c.name;
}

// The score equals the best, 500 and 500, which is what makes this panel a new best. The case
// without one has 90 against 500 and expects no confetti.
const Json newBest{{"type", "end_panel"}, {"score", 500}, {"best", 500}, {"button", "nextLevelBtn"}};

// The bools stand in the order veils, shakes, glows, confetti, warms. The blast, for example,
// reads true, true, true, false, false, 60: three frames in it veils, shakes and glows, and after
// 60 more frames of "died" the shake and the glow must be gone.
INSTANTIATE_TEST_SUITE_P(
    EachMoment, LookMoments,
    ::testing::Values(
        MomentCase{"smash", "jumping", false, {event("box_broken")}, 2, false, true, false, false, false, 30},
        MomentCase{"fever", "jumping", true, {}, 30, false, false, true, false, true, 60},
        MomentCase{"coin", "jumping", false, {event("coin")}, 3, false, false, true, false, false, 30},
        MomentCase{
            "tnt blast", "died", false, {event("tnt_exploded"), event("died")}, 3, true, true, true, false, false, 60},
        MomentCase{"end of level",
                   "bonusDiving",
                   false,
                   {event("eol_box_broken"), event("dive_goal")},
                   5,
                   true,
                   true,
                   false,
                   true,
                   false,
                   240},
        MomentCase{"new best", "stopped", false, {newBest}, 10, false, false, false, true, false, 240},
        MomentCase{"a panel without a new best",
                   "stopped",
                   false,
                   {Json{{"type", "end_panel"}, {"score", 90}, {"best", 500}, {"button", "nextLevelBtn"}}},
                   10,
                   false,
                   false,
                   false,
                   false,
                   false,
                   0}),
    [](const auto& shown) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so "tnt
        // blast" becomes "tnt_blast". The cast matters because isalnum is undefined for a negative
        // char. Two cases whose names differ only in replaced characters would clash.
        std::string name = shown.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(LookDirector, TheWaitAfterADeathDarkensAndKeepsMoving) {
    lookDirector look;
    bd::RenderSettings out;
    play(look, out, line("idle"), {event("scene_loaded")}, 1);
    // 60 frames are 1 s and the 90 that follow are 1.5 s, so the second look falls at the end of
    // the 2.5 s wait. By then the veil must have grown and come to rest at dreadVeil's strength.
    play(look, out, line("died"), {event("tnt_exploded"), event("died")}, 60);
    const float early = out.veil.a;
    // A copy, because the next play() writes into the same `out`. The equal sizes checked below
    // let the first effect be compared with its own earlier self.
    const std::vector<bd::DrawnEffect> smoke = out.effects;
    play(look, out, line("died"), {}, 90);  // the wait is 2.5 s
    EXPECT_GT(out.veil.a, early);
    EXPECT_NEAR(out.veil.a, scenes::look::dreadVeil.a, 1e-4f);
    ASSERT_EQ(out.effects.size(), smoke.size());
    EXPECT_NE(out.effects.front().model, smoke.front().model) << "the smoke rises through the wait";
}

TEST(LookDirector, ASceneLoadDropsTheMomentsOfTheLastScene) {
    lookDirector look;
    bd::RenderSettings out;
    // Three frames into the blast the veil is up. The assertion after it keeps the test honest:
    // without a veil here, a zero after the load would prove nothing.
    play(look, out, line("died"), {event("tnt_exploded"), event("died")}, 3);
    ASSERT_GT(out.veil.a, 0.0f);
    // The load gets a single frame, so the old touches have to be dropped at once; letting them
    // fade out would still leave something to see.
    play(look, out, line("idle"), {event("scene_loaded")}, 1);
    EXPECT_EQ(out.veil.a, 0.0f);
    EXPECT_EQ(out.viewOffset, glm::vec3(0.0f));
    // What stays is the shadow under a character standing on its platform.
    ASSERT_EQ(out.effects.size(), 1u);
    EXPECT_EQ(out.effects[0].kind, bd::MeshKind::disc);
}

// Each run has its own director and settings, and the models are compared exactly. Scattered
// pieces may look random, but their paths must follow from the events and frames alone, not from a
// clock or a generator that carries on between runs.
TEST(LookDirector, TheSameFramesGiveTheSameTouches) {
    const auto run = [] {
        lookDirector look;
        bd::RenderSettings out;
        play(look, out, line("bonusDiving"), {event("eol_box_broken"), event("dive_goal")}, 40);
        return out;
    };
    const bd::RenderSettings a = run(), b = run();
    ASSERT_EQ(a.effects.size(), b.effects.size());
    for (std::size_t i = 0; i < a.effects.size(); ++i) EXPECT_EQ(a.effects[i].model, b.effects[i].model);
    EXPECT_EQ(a.viewOffset, b.viewOffset);
}

TEST(LookDirector, NightCoolsTheLightAndDayGivesItBack) {
    lookDirector look;
    bd::RenderSettings out;
    // The same `out` goes through night and then day, so the day frame has to write the light and
    // the tint back; just leaving them alone would keep the night's values.
    play(look, out, line("idle"), {}, 1, true);
    EXPECT_EQ(out.lightColor, scenes::look::nightLight);
    EXPECT_EQ(out.tint, scenes::look::nightTint);
    play(look, out, line("idle"), {}, 1, false);
    EXPECT_EQ(out.lightColor, scenes::look::dayLight);
    EXPECT_EQ(out.tint, glm::vec3(1.0f));
}

TEST(LookDirector, TheTntLightPulses) {
    lookDirector look;
    bd::RenderSettings out;
    play(look, out, line("idle"), {}, 1);
    // The pulse is read from scenes::tntLightLook() and not from `out`, so the director changes
    // something outside the settings it is given. The number is taken by value here, before six
    // more frames change it.
    const float first = scenes::tntLightLook().emission;
    play(look, out, line("idle"), {}, 6);
    EXPECT_NE(scenes::tntLightLook().emission, first);
}

TEST(LookDirector, OutsideTheGameSceneOnlyTheLightIsSet) {
    lookDirector look;
    bd::RenderSettings out;
    // A line with no player and no camera, which see() and hear() must cope with. The two events
    // would bring a blast and confetti in the game scene; here they must leave no effect and no
    // veil.
    look.see(Json{{"scene", "runner"}});
    look.hear({event("tnt_exploded"), event("eol_box_broken")}, dt, false, out);
    EXPECT_TRUE(out.effects.empty());
    EXPECT_EQ(out.veil.a, 0.0f);
}

}  // namespace
