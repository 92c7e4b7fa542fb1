// The look director: each moment sets its drawn-only touches and lets them go, a scene load
// drops them, the same frames give the same touches, and night changes the light.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "look/lookDirector.h"
#include "platform/core/frame_events.h"
#include "platform/render/render_settings.h"
#include "probe/gameEvent.h"
#include "scenes/lookTuning.h"
#include "scenes/towerTemplates.h"

namespace {

using state = mainSphere::PlayerState;
// Drives a lookDirector by hand, with no game or renderer behind it. Each simulated frame shows
// the director a hand-built probeView through see(), then passes that frame's events to hear(),
// which writes the drawn touches into a RenderSettings the tests read. play() repeats this for a
// number of frames, and because director and settings outlive each call, a test is a chain of
// phases: set a scene up, raise a moment, let it go. Expected colours and strengths come from the
// tuning constants in scenes::look, so retuning these does not break the comparisons.
constexpr float dt = 1.0f / 60.0f;

// Player and camera stand still at fixed places in each view, so a change between frames comes
// from the state, the events or the passing time, not from movement.
probeView seen(state s, bool fever = false, int playerLevel = 0) {
    probeView view;
    view.player = true;
    view.playerPos = {1.0f, -30.0f, 0.0f};
    view.state = s;
    view.fever = fever;
    view.playerLevel = playerLevel;
    view.camera = true;
    view.cameraPos = {0.0f, -10.0f, -40.0f};
    view.pitch = 30.0f;
    return view;
}

bd::FrameEvent event(gameEvent kind) { return {.kind = eventKind(kind)}; }
const bd::FrameEvent sceneLoaded{.kind = eventKind(bd::EngineEvent::sceneLoaded)};

// The score travels in `first` and the best in `second`. A new best arrives as two equal numbers,
// 500 and 500, while 90 against 500 is an ordinary end.
bd::FrameEvent endPanel(int score, int best) {
    return {.kind = eventKind(gameEvent::endPanel), .first = score, .second = best};
}

// Feeds `frames` frames of what the probe saw, the events on the first one.
void play(lookDirector& look, bd::RenderSettings& out, const probeView& view, const std::vector<bd::FrameEvent>& events,
          int frames, bool night = false) {
    // The queue is new each frame, so an event is heard once. The frame that hears it counts: 3
    // frames are the event's own and two more.
    for (int i = 0; i < frames; ++i) {
        bd::FrameEvents queue;
        if (i == 0)
            for (const bd::FrameEvent& e : events) queue.push(e);
        look.see(view);
        look.hear(queue, dt, night, out);
    }
}

bool anySeeThrough(const bd::RenderSettings& s) {
    for (const bd::DrawnEffect& e : s.effects)
        if (e.seeThrough) return true;
    return false;
}

int countOf(const bd::RenderSettings& s, bd::MeshKind kind) {
    int n = 0;
    for (const bd::DrawnEffect& e : s.effects) n += e.kind == kind;
    return n;
}

// One row tells which touches a moment must show and, by the false flags, which it must not.
// Frames run at 60 a second, so a framesToGo of 30 is half a second.
struct MomentCase {
    const char* name;
    state playerState;
    bool fever;
    std::vector<bd::FrameEvent> events;
    int framesIn;    // when the moment is at its height
    bool veils;      // a flash or a darkening over the view
    bool shakes;     // the drawn view leaves the camera
    bool glows;      // something drawn through what stands in front
    bool confetti;   // quads flying
    bool warms;      // a haze over the view
    int framesToGo;  // by then it has gone (0: it lasts while the state does)
};

class LookMoments : public ::testing::TestWithParam<MomentCase> {};

TEST_P(LookMoments, SetTheirTouchesAtTheirHeightAndLetThemGo) {
    const MomentCase& c = GetParam();
    lookDirector look;
    bd::RenderSettings out;
    play(look, out, seen(state::idle), {sceneLoaded}, 1);
    play(look, out, seen(c.playerState, c.fever, 2), c.events, c.framesIn);
    // Comparing two bools checks both directions: a touch that is missing fails, and so does one
    // that appears in a moment it does not belong to.
    EXPECT_EQ(out.veil.a > 0.0f, c.veils) << c.name;
    EXPECT_EQ(out.viewOffset != glm::vec3(0.0f), c.shakes) << c.name;
    EXPECT_EQ(anySeeThrough(out), c.glows) << c.name;
    EXPECT_EQ(countOf(out, bd::MeshKind::quad) > 0, c.confetti) << c.name;
    EXPECT_EQ(out.warmth != glm::vec3(0.0f), c.warms) << c.name;
    if (c.framesToGo == 0) return;
    // A death has to stay in `died`, while the other moments go to `stopped`; fever is off again
    // by seen()'s default. The veil is not checked below, since after a death it goes on
    // darkening, as the next test shows.
    play(look, out, seen(c.playerState == state::died ? state::died : state::stopped), {}, c.framesToGo);
    EXPECT_EQ(out.viewOffset, glm::vec3(0.0f)) << c.name;
    EXPECT_FALSE(anySeeThrough(out)) << c.name;
    EXPECT_EQ(countOf(out, bd::MeshKind::quad), 0) << c.name;
    EXPECT_EQ(out.warmth, glm::vec3(0.0f)) << c.name;
}

// The five flags in a row are veils, shakes, glows, confetti and warms, in that order. The smash
// reads false, true, false, false, false: after 2 frames the view shakes and nothing else shows,
// and 30 frames later that is over.
INSTANTIATE_TEST_SUITE_P(
    EachMoment, LookMoments,
    ::testing::Values(
        MomentCase{
            "smash", state::jumping, false, {event(gameEvent::boxBroken)}, 2, false, true, false, false, false, 30},
        MomentCase{"fever", state::jumping, true, {}, 30, false, false, true, false, true, 60},
        MomentCase{"coin", state::jumping, false, {event(gameEvent::coin)}, 3, false, false, true, false, false, 30},
        MomentCase{"tnt blast",
                   state::died,
                   false,
                   {event(gameEvent::tntExploded), event(gameEvent::died)},
                   3,
                   true,
                   true,
                   true,
                   false,
                   false,
                   60},
        MomentCase{"end of level",
                   state::bonusDiving,
                   false,
                   {event(gameEvent::eolBoxBroken), event(gameEvent::diveGoal)},
                   5,
                   true,
                   true,
                   false,
                   true,
                   false,
                   240},
        MomentCase{"new best", state::stopped, false, {endPanel(500, 500)}, 10, false, false, false, true, false, 240},
        MomentCase{"a panel without a new best",
                   state::stopped,
                   false,
                   {endPanel(90, 500)},
                   10,
                   false,
                   false,
                   false,
                   false,
                   false,
                   0}),
    [](const auto& shown) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "tnt
        // blast" becomes "tnt_blast". Names must also stay distinct after this replacement.
        std::string name = shown.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(LookDirector, TheWaitAfterADeathDarkensAndKeepsMoving) {
    lookDirector look;
    bd::RenderSettings out;
    play(look, out, seen(state::idle), {sceneLoaded}, 1);
    play(look, out, seen(state::died), {event(gameEvent::tntExploded), event(gameEvent::died)}, 60);
    const float early = out.veil.a;
    // A copy, because the next play() writes new effects into `out`.
    const std::vector<bd::DrawnEffect> smoke = out.effects;
    // 60 frames and 90 more make 150, which is 2.5 s at 60 a second, so the veil is measured at
    // the very end of the wait.
    play(look, out, seen(state::died), {}, 90);  // the wait is 2.5 s
    EXPECT_GT(out.veil.a, early);
    EXPECT_NEAR(out.veil.a, scenes::look::dreadVeil.a, 1e-4f);
    // Equal counts make the front effects comparable, and the assertion stops the test before
    // front() could be called on an empty list.
    ASSERT_EQ(out.effects.size(), smoke.size());
    EXPECT_NE(out.effects.front().model, smoke.front().model) << "the smoke rises through the wait";
}

TEST(LookDirector, ASceneLoadDropsTheMomentsOfTheLastScene) {
    lookDirector look;
    bd::RenderSettings out;
    play(look, out, seen(state::died), {event(gameEvent::tntExploded), event(gameEvent::died)}, 3);
    // Without a veil to begin with, the zero expected after the load would prove nothing.
    ASSERT_GT(out.veil.a, 0.0f);
    play(look, out, seen(state::idle), {sceneLoaded}, 1);
    EXPECT_EQ(out.veil.a, 0.0f);
    EXPECT_EQ(out.viewOffset, glm::vec3(0.0f));
    // What stays is the shadow under a character standing on its platform.
    ASSERT_EQ(out.effects.size(), 1u);
    EXPECT_EQ(out.effects[0].kind, bd::MeshKind::disc);
}

TEST(LookDirector, ALandingPutsTheShadowOnTheHeightItTells) {
    lookDirector look;
    bd::RenderSettings out;
    play(look, out, seen(state::idle), {sceneLoaded}, 1);
    play(look, out, seen(state::jumping), {event(gameEvent::boxBroken)}, 1);
    ASSERT_EQ(countOf(out, bd::MeshKind::disc), 1) << "the smash's shock only: no shadow while falling through";
    // The landing height travels in the event's `number`. It differs from the player's y of -30,
    // so the shadow's place can be traced to the event.
    play(look, out, seen(state::idle), {{.kind = eventKind(gameEvent::landed), .number = -29.5}}, 1);
    const bd::DrawnEffect* shadow = nullptr;
    // The smash's shock is a disc too, so the mesh kind alone does not find the shadow; its
    // colour, compared without alpha, does. The pointer leads into out.effects and holds only
    // until `out` is played into again.
    for (const bd::DrawnEffect& e : out.effects)
        if (e.kind == bd::MeshKind::disc && glm::vec3(e.color) == glm::vec3(scenes::look::shadowColor)) shadow = &e;
    ASSERT_NE(shadow, nullptr);
    // Column 3 of a glm matrix is its translation, so this is the height at which the disc is
    // drawn.
    EXPECT_NEAR(shadow->model[3].y, -29.5f - scenes::look::shadowBelowLanding + 0.03f, 1e-4f);
}

TEST(LookDirector, TheSameFramesGiveTheSameTouches) {
    // Each run has its own director and settings, so nothing carries over. The matrices are
    // compared exactly, which a touch drawn from the wall clock or an unseeded random source would
    // fail.
    const auto run = [] {
        lookDirector look;
        bd::RenderSettings out;
        play(look, out, seen(state::bonusDiving), {event(gameEvent::eolBoxBroken), event(gameEvent::diveGoal)}, 40);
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
    play(look, out, seen(state::idle), {}, 1, true);
    EXPECT_EQ(out.lightColor, scenes::look::nightLight);
    EXPECT_EQ(out.tint, scenes::look::nightTint);
    // The same director goes on with night off. One frame is enough in both directions, so the
    // change must not be faded in.
    play(look, out, seen(state::idle), {}, 1, false);
    EXPECT_EQ(out.lightColor, scenes::look::dayLight);
    EXPECT_EQ(out.tint, glm::vec3(1.0f));
}

TEST(LookDirector, TheTntLightPulses) {
    lookDirector look;
    bd::RenderSettings out;
    play(look, out, seen(state::idle), {}, 1);
    // The emission is kept as a plain number, since playing on changes what tntLightLook() gives.
    // This look is reached through a free function and not through `out`. Six frames are a tenth
    // of a second.
    const float first = scenes::tntLightLook().emission;
    play(look, out, seen(state::idle), {}, 6);
    EXPECT_NE(scenes::tntLightLook().emission, first);
}

TEST(LookDirector, OutsideTheGameSceneOnlyTheLightIsSet) {
    lookDirector look;
    bd::RenderSettings out;
    bd::FrameEvents queue;
    queue.push(event(gameEvent::tntExploded));
    queue.push(event(gameEvent::eolBoxBroken));
    // A default probeView in place of seen(), which would report a player and a camera. The queued
    // events are ones that draw effects and a veil inside the scene.
    look.see(probeView{});
    look.hear(queue, dt, false, out);
    EXPECT_TRUE(out.effects.empty());
    EXPECT_EQ(out.veil.a, 0.0f);
}

}  // namespace
