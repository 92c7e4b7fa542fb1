// The character in the real game, played by scripts and read back from the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "player/scriptedRun.h"
#include "scenes/playerTuning.h"

namespace playertest {
namespace {

// The trace has one line per frame at 60 frames a second, so the frame counts expected below are
// seconds times 60.
constexpr double frameTime = 1.0 / 60.0;
constexpr double arcLength = 1.1313708;  // where the arc is back at its start height
// About 3.055 in units of xFunc, which gains one a second during the jump and the fall.
constexpr double feverPoint = 2.7 * arcLength;
constexpr double bodyRadius = 1.0;

// A set is 100 high and the first one's top is at 50, so three sets end at 50 - 300 = -250. The
// number of sets comes from the level_loaded event, so the run must have logged one.
double levelEndY(const scriptedRun& r) {
    const int frame = r.frameOf("level_loaded");
    for (const auto& e : r.lines()[static_cast<std::size_t>(frame)]["events"])
        if (e["type"] == "level_loaded") return 50.0 - 100.0 * e["sets"].get<double>();
    // Reached only if that frame's events hold no level_loaded.
    return 0.0;
}

// Platform heights of a shipped level, from its file.
std::vector<double> platformHeights(int level) {
    // Three digits with leading zeros: level 2 is level002.json.
    char name[32];
    std::snprintf(name, sizeof name, "level%03d.json", level);
    std::ifstream in(std::filesystem::path(BOXDIVE_TEST_DATA_DIR) / "levels" / name);
    const nlohmann::json data = nlohmann::json::parse(in);
    std::vector<double> heights;
    for (int i = 0; i < data["setNumber"].get<int>(); ++i) {
        // Heights in the file count down from the top of their set. The second set's top is -50,
        // so a y0 of 30 there means -80.
        const double top = 50.0 - 100.0 * i;
        // The keys read with [] must be in the file: on a const object the json library leaves a
        // missing one undefined.
        const auto& set = data["allSetObjects"][static_cast<std::size_t>(i)];
        // A run stacks its rows 2 apart, going down: y0 = 10 with three rows in the first set
        // gives 40, 38 and 36.
        for (const auto& run : set["platformSets"])
            for (int row = 0; row < run["rowNumber"].get<int>(); ++row)
                heights.push_back(top - run["y0"].get<double>() - 2.0 * row);
        // Single platforms are optional, so a set without the key gives an empty array. The result
        // follows the file's order and is not sorted by height.
        for (const auto& single : set.value("platforms", nlohmann::json::array()))
            heights.push_back(top - single["y0"].get<double>());
    }
    return heights;
}

// --- holding the finger down through level 1, from the first press to the end panel

class holdingThroughLevelOne : public ::testing::Test {
protected:
    // The game is played once for the whole suite and the tests only read its trace, so they do
    // not depend on each other's order.
    static void SetUpTestSuite() {
        run = std::make_unique<scriptedRun>("holdLevelOne", 1, "holdToTheEnd.txt", "--until end_panel");
    }
    static void TearDownTestSuite() { run.reset(); }
    // A fatal failure in SetUp keeps the test's body from running, so no test reads the trace of a
    // failed run. The game's own output goes into the message.
    void SetUp() override { ASSERT_EQ(run->run().status, 0) << run->run().output; }
    static std::unique_ptr<scriptedRun> run;
};
std::unique_ptr<scriptedRun> holdingThroughLevelOne::run;

TEST_F(holdingThroughLevelOne, EveryLineCarriesThePlayerAndTheCameraRightAfterTheLevel) {
    const std::vector<std::string> playerFields{"state", "pos", "xFunc", "dYdx", "playerLevel", "fever", "finger"};
    const std::vector<std::string> cameraFields{"state", "pos", "pitch", "yaw"};
    auto keys = [](const nlohmann::json& o) {
        std::vector<std::string> out;
        for (auto it = o.begin(); it != o.end(); ++it) out.push_back(it.key());
        return out;
    };
    // Searched as raw text, since the order of the fields is lost once a line is parsed.
    const std::string& text = run->firstLine();
    const auto level = text.find("\"level\":"), player = text.find("\"player\":"), camera = text.find("\"camera\":"),
               score = text.find("\"score\":");
    ASSERT_NE(level, std::string::npos);
    EXPECT_LT(level, player);
    EXPECT_LT(player, camera);
    EXPECT_LT(camera, score);
    // The slope is cut after four decimals and left open, so further digits in the trace do not
    // matter.
    EXPECT_NE(text.find("\"player\":{\"state\":\"idle\",\"pos\":[0.0,0.0,0.0],\"xFunc\":0.0,\"dYdx\":-22.6274"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"playerLevel\":0,\"fever\":false,\"finger\":false},\"camera\":{\"state\":\"playing\","),
              std::string::npos)
        << text;
    // The parsed lines sort their keys: every line has the same fields.
    for (const auto& line : run->lines()) {
        auto p = keys(line["player"]), c = keys(line["camera"]);
        std::sort(p.begin(), p.end());
        std::sort(c.begin(), c.end());
        auto wantP = playerFields, wantC = cameraFields;
        std::sort(wantP.begin(), wantP.end());
        std::sort(wantC.begin(), wantC.end());
        ASSERT_EQ(p, wantP);
        ASSERT_EQ(c, wantC);
    }
    std::set<std::string> states;
    for (const auto& line : run->lines()) states.insert(line["player"]["state"].get<std::string>());
    // An exact set: it fails on a death or a dance as well as on a phase that never came.
    EXPECT_EQ(states, (std::set<std::string>{"idle", "jumping", "bouncing", "bonusDiving", "finished", "stopped"}));
}

TEST_F(holdingThroughLevelOne, TheJumpArcPeaksSixPointFourAboveTheStart) {
    double highest = -1e9;
    double highestAt = -1.0;
    for (std::size_t f = 0; f < run->lines().size(); ++f) {
        const auto& p = run->player(static_cast<int>(f));
        // Frames past the arc's length belong to the fall and are left out, so the top found is
        // the arc's own.
        if (p["state"] != "jumping" || p["xFunc"].get<double>() > arcLength) continue;
        if (p["pos"][1].get<double>() > highest) {
            highest = p["pos"][1].get<double>();
            highestAt = p["xFunc"].get<double>();
        }
    }
    // The start is at height 0, so the height is the rise itself. The arc is 6.4 - 20 (x -
    // 0.5657)², and a frame falls at 0.5667, so sampling costs far less than the 0.001 allowed.
    EXPECT_NEAR(highest, 6.4, 1e-3);
    EXPECT_NEAR(highestAt, 0.566, frameTime);
    // The level tools warn of what stands above the start by this very leap.
    EXPECT_NEAR(highest + scenes::player::bodyRadius, scenes::player::reach.highest, 1e-3);
}

TEST_F(holdingThroughLevelOne, TheFallGoesOnAtTheArcsEndSlope) {
    int checked = 0;
    for (std::size_t f = 1; f < run->lines().size(); ++f) {
        const auto& a = run->player(static_cast<int>(f - 1));
        const auto& b = run->player(static_cast<int>(f));
        const double x0 = a["xFunc"].get<double>();
        // Both ends of a pair must lie on the plain fall: the earlier one past the arc, the later
        // one still jumping and not yet in fever, which steepens the slope.
        if (b["state"] != "jumping" || x0 <= arcLength || b["fever"].get<bool>()) continue;
        // Divided by the gain in xFunc and not by the frame time, as the slope is height per unit
        // of xFunc.
        const double slope = (b["pos"][1].get<double>() - a["pos"][1].get<double>()) / (b["xFunc"].get<double>() - x0);
        EXPECT_NEAR(slope, -22.627, 0.01) << "frame " << f;
        ++checked;
    }
    // From 1.13 to the fever point at 3.05 there are about 115 frames, so this shows that the loop
    // did not skip its way to a pass.
    EXPECT_GT(checked, 100);
    // Height and speed go on smoothly where the fall takes over: back at the start height there.
    for (std::size_t f = 0; f < run->lines().size(); ++f) {
        const auto& p = run->player(static_cast<int>(f));
        if (p["state"] == "jumping" && p["xFunc"].get<double>() > arcLength) {
            // The fall's line starts from height 0 at the arc's end: at xFunc 1.1333 it gives
            // -22.627 x 0.00196, about -0.044. Only the first frame past the arc is looked at.
            EXPECT_NEAR(p["pos"][1].get<double>(), -22.627 * (p["xFunc"].get<double>() - arcLength), 0.01);
            break;
        }
    }
}

TEST_F(holdingThroughLevelOne, BoxesScoreOneAndCoinsTwo) {
    int boxes = 0;
    int coins = 0;
    for (const auto& line : run->lines()) {
        for (const auto& e : line["events"]) {
            boxes += e["type"] == "box_broken" || e["type"] == "eol_box_broken" ? 1 : 0;
            coins += e["type"] == "coin" ? 1 : 0;
        }
        // Compared in each frame, so an event and its points must come in the same one: 3 boxes
        // and 2 coins make 7. Boxes at the end of the level count like the others.
        ASSERT_EQ(line["score"].get<int>(), boxes + 2 * coins) << "frame " << line["frame"];
    }
    // Without these two a run that met nothing would pass on 0 = 0.
    EXPECT_GT(coins, 0);
    EXPECT_GT(boxes, 0);
}

TEST_F(holdingThroughLevelOne, FeverStartsOnceTheFallPassesTwoPointSevenArcLengths) {
    const int on = run->frameOf("fever", 0, "on", true);
    ASSERT_GT(on, 0);
    EXPECT_GT(run->player(on)["xFunc"].get<double>(), feverPoint);
    // The line before must still be at or short of the point, so the fever starts on the first
    // frame past it and not some frames late.
    EXPECT_LE(run->player(on - 1)["xFunc"].get<double>(), feverPoint);
    EXPECT_TRUE(run->player(on)["fever"].get<bool>());
    EXPECT_EQ(run->player(on)["playerLevel"], 1);
}

TEST_F(holdingThroughLevelOne, TheLevelClimbsEveryTwoSecondsToFour) {
    const int start = run->frameOf("fever", 0, "on", true);
    for (int level = 1; level <= 4; ++level) {
        const int at = run->frameOf("player_level", start, "level", level);
        ASSERT_GE(at, 0) << "level " << level;
        // Levels 1 to 4 are due 0, 120, 240 and 360 frames into the fever; the 1 allows for the
        // frame on which a two-second wait ends.
        EXPECT_NEAR(at - start, 120 * (level - 1), 1) << "level " << level;
    }
    int highest = 0;
    // Taken over the whole run, so a step beyond 4 would be found wherever it came.
    for (const auto& line : run->lines()) highest = std::max(highest, line["player"]["playerLevel"].get<int>());
    EXPECT_EQ(highest, 4);
}

TEST_F(holdingThroughLevelOne, TheFinishAboveLevelZeroBouncesDivesAndShowsThePanelLater) {
    const int finish = run->frameOf("finish");
    ASSERT_GT(finish, 0);
    // frameOf gives the first match, so equal frames mean that the first finish is the bounce.
    EXPECT_EQ(run->frameOf("finish", 0, "kind", "bounce"), finish);
    EXPECT_EQ(run->player(finish)["state"], "bouncing");
    // The floor uses the level up: it is above 0 before the hit and already 0 in the line that
    // logs the finish.
    EXPECT_EQ(run->player(finish)["playerLevel"], 0);

    int cameraFinished = -1;
    for (std::size_t f = static_cast<std::size_t>(finish); f < run->lines().size() && cameraFinished < 0; ++f)
        if (run->lines()[f]["camera"]["state"] == "finished") cameraFinished = static_cast<int>(f);
    // 1.3 x 60 = 78. If the camera never finishes, the -1 left in the variable fails here.
    EXPECT_NEAR(cameraFinished - finish, 78, 1) << "1.3 s after the floor";

    const int dive = run->frameOf("dive_goal");
    ASSERT_GT(dive, finish);
    EXPECT_EQ(run->player(dive)["state"], "finished");
    EXPECT_NEAR(run->frameOf("analytics", dive, "completed", true) - dive, 240, 1) << "the end sequence 4 s later";
    // Two waits, one after the other: 240 frames to the end sequence and 60 more to its panel make
    // 300.
    EXPECT_NEAR(run->frameOf("end_panel") - dive, 300, 1) << "and its panel 1 s after that";
    // One second until the stop, plus a frame to spare.
    EXPECT_EQ(run->player(dive + 61)["state"], "stopped");
    EXPECT_EQ(run->countOf("finish"), 1);
    EXPECT_EQ(run->countOf("dive_goal"), 1);
    EXPECT_EQ(run->countOf("haptic", "kind", "win"), 1);
}

TEST_F(holdingThroughLevelOne, TheBounceNeverMeetsTheFloorAgain) {
    const int finish = run->frameOf("finish");
    ASSERT_GT(finish, 0);
    // The body's centre meets the floor 11.45 below the level's end, so the floor's top is one
    // body radius lower.
    const double top = levelEndY(*run) - 12.45;
    // The floor: 20 x 20 around the axis, 1 thick, its top where the body meets it.
    auto overlaps = [&](const nlohmann::json& pos) {
        const double x = pos[0], y = pos[1], z = pos[2];
        // The distance from the body's centre to the box along one axis, 0 inside its span: x = 11
        // gives 1, x = 4 gives 0. The three are squared and summed against the radius squared, so
        // a body that just touches does not count as overlapping.
        const double dx = std::max({-10.0 - x, 0.0, x - 10.0});
        const double dy = std::max({top - 1.0 - y, 0.0, y - top});
        const double dz = std::max({-10.0 - z, 0.0, z - 10.0});
        return dx * dx + dy * dy + dz * dz < bodyRadius * bodyRadius;
    };
    // The first frames after the hit may still overlap the floor, so contact becomes an error only
    // once the body has been clear of it.
    bool left = false;
    int away = 0;
    for (std::size_t f = static_cast<std::size_t>(finish); f < run->lines().size(); ++f) {
        const bool touching = overlaps(run->lines()[f]["player"]["pos"]);
        if (!touching) left = true, ++away;
        if (left) {
            EXPECT_FALSE(touching) << "frame " << f << " is back on the floor";
        }
    }
    // A body that never left the floor would pass the loop unchecked, so time spent clear of it is
    // required too.
    EXPECT_GT(away, 100);
}

// --- five short falls through level 0, the last onto the floor at player level 0

class steppingDownLevelZero : public ::testing::Test {
protected:
    // One run shared by the suite, as above. This script lets go between its presses, so the trace
    // has landings to look at.
    static void SetUpTestSuite() {
        run = std::make_unique<scriptedRun>("stepLevelZero", 0, "stepDownLevelZero.txt", "--until end_panel");
    }
    static void TearDownTestSuite() { run.reset(); }
    void SetUp() override { ASSERT_EQ(run->run().status, 0) << run->run().output; }
    static std::unique_ptr<scriptedRun> run;
};
std::unique_ptr<scriptedRun> steppingDownLevelZero::run;

TEST_F(steppingDownLevelZero, AHeldFingerPassesThroughAndTheNextPlatformAfterTheReleaseCatches) {
    const int landed = run->frameOf("landed");
    ASSERT_GT(landed, 0);
    // The first line with the finger down; release then becomes the first line after it with the
    // finger up again.
    int press = 0;
    while (run->player(press)["finger"] == false) ++press;
    int release = press;
    while (run->player(release)["finger"] == true) ++release;
    // The landing has to come after the release, as the platform expected below is worked out from
    // the height at the release.
    ASSERT_LT(release, landed);
    for (int f = press; f < landed; ++f)
        EXPECT_EQ(run->player(f)["state"], "jumping") << "landed while the finger was down, frame " << f;
    // The body's bottom at the release; the first landing trigger wholly below it catches.
    const double bottom = run->playerY(release) - bodyRadius;
    // The search keeps the highest platform whose landing trigger, reaching 2.4 above it, is
    // wholly below the body. If none is, this value stays and the comparison with the logged
    // height fails.
    double caught = -1e9;
    for (double h : platformHeights(0))
        if (h + 2.4 < bottom) caught = std::max(caught, h);
    const double y = run->run().events("landed")[0]["y"];
    EXPECT_DOUBLE_EQ(y, caught + 4.0);
    // The character starts at 0, resting 4 above a platform at -4, so a lower catch means that one
    // was passed.
    EXPECT_LT(caught, -4.0) << "passed at least the first platform";
}

TEST_F(steppingDownLevelZero, ALandedCharacterRestsFourAboveItsPlatform) {
    const auto landings = run->run().events("landed");
    // Five falls, the last of them onto the floor, leave four landings.
    ASSERT_GE(landings.size(), 4u);
    const std::vector<double> heights = platformHeights(0);
    // Moves past each landing found, so that frameOf gives the next one and not the same again.
    int from = 0;
    for (const auto& landing : landings) {
        const double y = landing["y"];
        EXPECT_NE(std::find(heights.begin(), heights.end(), y - 4.0), heights.end()) << y;
        const int at = run->frameOf("landed", from);
        // Resting, it closes a twelfth of the gap to its rest point each frame: the point
        // two frames give is the landing's.
        const double k = 1.0 - 5.0 * frameTime;
        // With rest point r, y3 = k y2 + (1 - k) r, which is solved for r below. For k = 11/12,
        // heights of 1.2 and 1.1 give r = 0. Starting two frames on keeps the landing frame itself
        // out of it.
        const double y2 = run->playerY(at + 2), y3 = run->playerY(at + 3);
        EXPECT_EQ(run->player(at + 3)["state"], "idle");
        EXPECT_NEAR((y3 - k * y2) / (1.0 - k), y, 1e-3);
        from = at + 1;
    }
}

TEST_F(steppingDownLevelZero, TheFinishAtLevelZeroDancesAndEndsTheLevelAtOnce) {
    const int finish = run->frameOf("finish");
    ASSERT_GT(finish, 0);
    // Level 0 at the floor takes the short ending: no bounce and no dive, and the end sequence
    // starts in this frame rather than 4 s after a goal.
    EXPECT_EQ(run->frameOf("finish", 0, "kind", "dance"), finish);
    EXPECT_EQ(run->player(finish)["state"], "dancing");
    EXPECT_EQ(run->frameOf("haptic", finish, "kind", "medium"), finish);
    // The end sequence runs in the same frame: progress saved, the win reported.
    EXPECT_EQ(run->frameOf("analytics", 0, "completed", true), finish);
    // The first save of each key must fall in the finish frame, so one written earlier in the
    // level fails here.
    for (const char* key : {"highScore_0", "coinsNumber", "timesPlayed"})
        EXPECT_EQ(run->frameOf("saved", 0, "key", key), finish) << key;
    // Just the panel's own second, against the 300 frames that follow a dive goal.
    EXPECT_EQ(run->frameOf("end_panel") - finish, 60);
    EXPECT_EQ(run->countOf("dive_goal"), 0);
    // Pinned on the floor while it dances.
    for (std::size_t f = static_cast<std::size_t>(finish); f < run->lines().size(); ++f)
        EXPECT_NEAR(run->lines()[f]["player"]["pos"][1].get<double>(), levelEndY(*run) - 11.45, 1e-4);
}

// --- holding the finger down into level 2's first TNT

class holdingIntoTNT : public ::testing::Test {
protected:
    // The death leads to a reload and not to an end panel, so the run gets a fixed length: 700
    // frames, about 11.7 s, for the fall, the 2.5 s wait and the reloaded scene.
    static void SetUpTestSuite() {
        run = std::make_unique<scriptedRun>("holdIntoTNT", 2, "holdToTheEnd.txt", "--frames 700");
    }
    static void TearDownTestSuite() { run.reset(); }
    void SetUp() override { ASSERT_EQ(run->run().status, 0) << run->run().output; }
    static std::unique_ptr<scriptedRun> run;
};
std::unique_ptr<scriptedRun> holdingIntoTNT::run;

TEST_F(holdingIntoTNT, TheDeathReportsTheLossOnceAndReloadsBehindTheFadeTwoAndAHalfSecondsLater) {
    const int died = run->frameOf("died");
    ASSERT_GT(died, 0);
    EXPECT_EQ(run->player(died)["state"], "died");
    EXPECT_EQ(run->frameOf("analytics", 0, "completed", false), died);
    EXPECT_EQ(run->frameOf("haptic", died, "kind", "lose"), died);
    EXPECT_EQ(run->countOf("died"), 1);
    EXPECT_EQ(run->run().events("analytics").size(), 3u) << "started, lost, started again";

    // Becomes the first line from the death on that has a fade; the field is null while there is
    // none.
    int fade = -1;
    for (std::size_t f = static_cast<std::size_t>(died); f < run->lines().size() && fade < 0; ++f)
        if (!run->lines()[f]["fade"].is_null()) fade = static_cast<int>(f);
    EXPECT_NEAR(fade - died, 150, 1);

    const int reloaded = run->frameOf("scene_loaded", died, "name", "gameScene");
    ASSERT_GT(reloaded, fade);
    // The load counter goes on across the scene change, so one more than at the death is one
    // reload. The same count in the last line rules out a second.
    EXPECT_EQ(run->lines()[static_cast<std::size_t>(reloaded)]["loads"].get<int>(),
              run->lines()[static_cast<std::size_t>(died)]["loads"].get<int>() + 1);
    EXPECT_EQ(run->lines().back()["loads"], run->lines()[static_cast<std::size_t>(reloaded)]["loads"])
        << "one reload only";
    EXPECT_EQ(run->frameOf("analytics", died, "report", "started"), reloaded);
    // A lost level is played again: the number stays at 2, with the character back at rest.
    EXPECT_EQ(run->lines()[static_cast<std::size_t>(reloaded)]["level"], 2);
    EXPECT_EQ(run->player(reloaded)["state"], "idle");
    EXPECT_TRUE(run->run().events("saved").empty()) << "nothing is saved";
}

// --- a tap on level 0, then waiting

class restingAfterATap : public ::testing::Test {
protected:
    // 480 frames are 8 s: a little over one for the tap's arc, five until the hint and some to
    // spare.
    static void SetUpTestSuite() { run = std::make_unique<scriptedRun>("tap", 0, "tap.txt", "--frames 480"); }
    static void TearDownTestSuite() { run.reset(); }
    void SetUp() override { ASSERT_EQ(run->run().status, 0) << run->run().output; }
    static std::unique_ptr<scriptedRun> run;
};
std::unique_ptr<scriptedRun> restingAfterATap::run;

TEST_F(restingAfterATap, TheHintShowsFiveSecondsAfterTheLanding) {
    const int landed = run->frameOf("landed");
    ASSERT_GT(landed, 0);
    // The arc is back at its start height at 1.13, past the landing threshold and with the finger
    // up, so the platform it left catches it again at height 0.
    EXPECT_DOUBLE_EQ(run->run().events("landed")[0]["y"].get<double>(), 0.0) << "back on the first platform";
    int shown = -1;
    for (std::size_t f = 0; f < run->lines().size() && shown < 0; ++f)
        if (!run->lines()[f]["hud"]["comment"].is_null()) shown = static_cast<int>(f);
    // 5 x 60 = 300, give or take the frame on which the wait ends.
    EXPECT_NEAR(shown - landed, 300, 1);
    EXPECT_EQ(run->lines()[static_cast<std::size_t>(shown)]["hud"]["comment"], "Tap and Hold to make me fall");
    EXPECT_EQ(run->lines()[static_cast<std::size_t>(shown)]["score"], 0);
}

}  // namespace
}  // namespace playertest
