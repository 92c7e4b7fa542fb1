// The comment bubble as the play HUD builds it, under a camera: what it says, how it shows
// and hides, and where it sits on screens of two shapes.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "hud/ScoreManager.h"
#include "hud/commentsScript.h"
#include "hud/levelProgresionScript.h"
#include "hud/powerSliderScript.h"
#include "platform/anim/animator.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/visibility_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/slider.h"
#include "probe/traceProbe.h"
#include "scenes/playHud.h"

namespace {

// The texts must match the bubble's own letter for letter, since the test counts them by exact
// comparison.
const std::array<std::string, 13> remarks{
    "Are you in the bathroom?",
    "I don't have all day...",
    "Should I leave?",
    "Maybe I will go for a coffee",
    "It's cold up here",
    "I am thinking outside the boxes :)",
    "OK I can wait!",
    "Let me know when you are ready",
    "TIP: Finish on fire to maximize score",
    "Almost falling asleep...",
    "I feel like I don't have your attention",
    "I won't move untill you touch the screen",
    "I am right here!",
};
const std::string hint = "Tap and Hold to make me fall";

// No test here runs a frame: the bubble is driven by direct calls, and the animator is judged by
// the triggers it recorded.
class CommentBubbleTest : public ::testing::Test {
protected:
    CommentBubbleTest() {
        // The screen and the visibility system are provided before any object is made, so
        // components can find them from the moment they are added.
        world.provide<bd::Screen>(&screen);
        world.provide<bd::VisibilitySystem>(&visibility);
        camera = &world.createObject("mainCamera").addComponent<bd::Camera>();
        camera->transform().setPosition({0.0f, 8.0f, -30.0f});
        camera->transform().setRotation(bd::rotationFromEuler(10.0f, 0.0f));
        bd::SceneObject& canvas = world.createObject("canvas");
        canvas.addComponent<bd::Canvas>();
        scenes::buildPlayHud(world, canvas);
        comments = world.findComponent<commentsScript>(true);
        // The bubble chooses its text by this keeper's score: the hint at zero, a remark from the
        // table once there is a point.
        score = &world.createObject("ScoreManager").addComponent<ScoreManager>();
    }

    void useScreen(glm::vec2 size) {
        // Both steps belong together: the screen facility and the canvases each need the new size,
        // or the camera and the layout would work with different screens.
        screen.size = size;
        bd::setScreenSizeOfCanvases(world, size);
    }

    bd::SceneObject& bubble() { return comments->sceneObject(); }
    const std::string& text() { return comments->commentText->text(); }
    const std::vector<int>& triggers() { return comments->commentAnimator->firedTriggers(); }

    // Facilities outlive the world whose objects use them.
    bd::Screen screen{{1080.0f, 1920.0f}};
    bd::VisibilitySystem visibility;
    bd::World world{7};
    bd::Camera* camera = nullptr;
    commentsScript* comments = nullptr;
    ScoreManager* score = nullptr;
};

// The animator records triggers as hashes, so the names go through the same function before they
// are compared.
const int showHash = bd::Animator::stringToHash("showComment");
const int hideHash = bd::Animator::stringToHash("hideComment");

}  // namespace

TEST_F(CommentBubbleTest, StaysHiddenUntilShownAndAHideBeforeThatDoesNothing) {
    ASSERT_NE(comments, nullptr);
    EXPECT_FALSE(bubble().activeInHierarchy());
    // Hiding a bubble that was never shown must neither wake the object nor leave a trigger behind
    // that would play at the next show.
    comments->commentHide();
    EXPECT_FALSE(bubble().activeInHierarchy());
    EXPECT_TRUE(triggers().empty());
}

TEST_F(CommentBubbleTest, ShowsThenHidesThroughItsAnimationTriggers) {
    comments->commentShow({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(bubble().activeInHierarchy());
    EXPECT_EQ(triggers(), std::vector<int>{showHash});

    comments->commentHide();
    EXPECT_EQ(triggers(), (std::vector<int>{showHash, hideHash}));
    EXPECT_TRUE(bubble().activeInHierarchy()) << "the hide animation plays out on the bubble";

    // Hiding fires just a trigger; the object goes inactive through this separate call, made by
    // hand here because no animation is running.
    comments->disableLabel();
    EXPECT_FALSE(bubble().activeInHierarchy());
}

TEST_F(CommentBubbleTest, BeforeTheFirstPointItAlwaysGivesTheHint) {
    for (int rest = 0; rest < 20; ++rest) {
        // Each round rests at another height, from 0 down to -38, so the hint cannot depend on
        // where the character is.
        comments->commentShow({0.0f, -2.0f * static_cast<float>(rest), 0.0f});
        EXPECT_EQ(text(), hint) << "rest " << rest;
        comments->commentHide();
    }
}

TEST_F(CommentBubbleTest, AfterAPointEveryRemarkComesUpAndMayRepeat) {
    // Sets the field directly; a single point is enough to leave the hint behind.
    score->currentScore = 1;
    std::multiset<std::string> said;
    bool repeated = false;
    std::string previous;
    // 1,300 draws over 13 remarks give 100 of each on average, with a standard deviation of about
    // 9.6. The limits of 60 and 140 thus lie some four deviations out, so an even draw hardly ever
    // trips them.
    for (int rest = 0; rest < 1300; ++rest) {
        comments->commentShow({0.0f, 0.0f, 0.0f});
        said.insert(text());
        // Must come before previous is overwritten, or each text would be compared with itself. In
        // the first round previous is empty and matches no remark.
        repeated = repeated || text() == previous;
        previous = text();
    }
    EXPECT_EQ(said.count(hint), 0u);
    for (const std::string& remark : remarks) {
        // About 100 of each; far fewer would mean a remark is drawn with the wrong chance.
        EXPECT_GT(said.count(remark), 60u) << remark;
        EXPECT_LT(said.count(remark), 140u) << remark;
    }
    EXPECT_EQ(said.size() - said.count(hint), 1300u) << "nothing outside the table";
    EXPECT_TRUE(repeated);
}

struct Placement {
    std::string name;
    glm::vec2 screen;
    glm::vec3 player;
    // True for a character right of the axis, x above zero. Exactly zero is not mirrored, while
    // 0.01 already is.
    bool mirrored;
};

class CommentBubblePlacement : public CommentBubbleTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(CommentBubblePlacement, SitsBesideAndAboveTheCharacterSizedByTheScreenHeight) {
    const Placement& p = GetParam();
    // The size has to be set before the bubble is shown, because commentShow works out the place
    // and the size.
    useScreen(p.screen);
    comments->commentShow(p.player);

    // The bubble sits 3.5 to the right of the character and 3 above, or 3.5 to the left when
    // mirrored. For the player at (5, 2, 0) the spot is (1.5, 5, 0), which the camera turns into
    // pixels.
    const float side = p.mirrored ? -3.5f : 3.5f;
    const glm::vec3 spot = camera->worldToScreenPoint(p.player + glm::vec3(side, 3.0f, 0.0f));
    const bd::Rect rect = comments->myRect->screenRect();
    EXPECT_NEAR(rect.center().x, spot.x, 0.05f);
    EXPECT_NEAR(rect.center().y, spot.y, 0.05f);
    // The same shape on every screen: 0.25 by 0.075 of the screen height, room for two lines.
    EXPECT_NEAR(rect.w, 0.25f * p.screen.y, 0.05f);
    EXPECT_NEAR(rect.h, 0.075f * p.screen.y, 0.05f);
    // The flip is a negative x scale on the bubble's image, checked apart from the size of the
    // rectangle.
    EXPECT_EQ(comments->bubbleImage->transform().localScale(),
              p.mirrored ? glm::vec3(-1.0f, 1.0f, 1.0f) : glm::vec3(1.0f, 1.0f, 1.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CommentBubblePlacement,
    ::testing::Values(Placement{"portraitOnTheAxis", {1080.0f, 1920.0f}, {0.0f, 0.0f, 0.0f}, false},
                      Placement{"portraitJustRightOfTheAxis", {1080.0f, 1920.0f}, {0.01f, 0.0f, 0.0f}, true},
                      Placement{"portraitLeft", {1080.0f, 1920.0f}, {-4.0f, -6.0f, 0.0f}, false},
                      Placement{"landscapeRight", {1920.0f, 1080.0f}, {5.0f, 2.0f, 0.0f}, true},
                      Placement{"landscapeOnTheAxis", {1920.0f, 1080.0f}, {0.0f, 0.0f, 0.0f}, false}),
    [](const auto& test) { return test.param.name; });

// Fixed pixel values as a cross-check on the formula: 0.25 * 1920 = 480 and 0.075 * 1920 = 144,
// with 480 / 1080 = 0.4444 of the width.
TEST_F(CommentBubbleTest, OnAPortraitPhoneItIs480By144Pixels) {
    comments->commentShow({0.0f, 0.0f, 0.0f});
    const bd::Rect rect = comments->myRect->screenRect();
    EXPECT_NEAR(rect.w / 1080.0f, 0.4444f, 1e-4f);
    EXPECT_NEAR(rect.w, 480.0f, 0.01f);
    EXPECT_NEAR(rect.h, 144.0f, 0.01f);
}

TEST_F(CommentBubbleTest, TheTraceShowsTheCommentOnlyWhileItIsUpAndReadsBothBars) {
    traceProbe probe;
    // Fills a new line on each call, so no value from an earlier state can linger.
    auto hud = [&] {
        nlohmann::ordered_json line;
        probe.fill(world, line);
        return line["hud"];
    };
    EXPECT_TRUE(hud()["comment"].is_null());
    EXPECT_EQ(hud()["power"], 0.0);
    EXPECT_EQ(hud()["progress"], 0.0);

    comments->commentShow({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(hud()["comment"], hint);
    comments->commentHide();
    EXPECT_TRUE(hud()["comment"].is_null()) << "hidden by its animation, though still active";
    // Shown again while the object is still active from before: the comment must come back
    // although disableLabel was not called in between.
    comments->commentShow({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(hud()["comment"], hint);

    world.findComponent<powerSliderScript>()->slider->setValue(0.25f);
    levelProgresionScript& progress = *world.findComponent<levelProgresionScript>();
    // Both distances are set before setFillRate, which turns them into the bar's value: 200 / 800
    // = 0.25.
    progress.totalDistance = 800.0f;
    progress.currentDistance = 200.0f;
    progress.setFillRate();
    EXPECT_EQ(hud()["power"], 0.25);
    EXPECT_EQ(hud()["progress"], 0.25);
}
