// The end of a frame: its events, the engine's and a game's, reach the game's ear and the trace
// line in the order they happened, each in its own frame; without a trace no line is made, and
// --until still counts its kind.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/app/frame_recorder.h"
#include "platform/core/log.h"
#include "support/tempFolder.h"

namespace {

using Json = nlohmann::ordered_json;

// Runs a real engine on a temporary save file and checks what the recorder does with a frame's
// events. A test calls loop.runFrame() and then recorder.endFrame() with the frame's number;
// whatever is queued between the two still belongs to that frame. endFrame() lets the observe hook
// add the game's events, hands the whole list to listen, and with a trace stream also writes one
// JSON line through probe and eventJson. The fixture's hooks count their calls and keep the kinds
// heard, so a test can tell which of them ran. The enum starts at firstGameEvent to stay clear of
// the engine's kinds, and its order matches the names in eventTypes.
enum class testEvent : int { ping = bd::firstGameEvent, pong };

class FrameRecorderTest : public ::testing::Test {
protected:
    // The member order matters here: config() reads `tmp` and the loop takes the engine, so `tmp`
    // must be declared before `engine` and `engine` before `loop`.
    FrameRecorderTest() : engine(config()), loop(engine) {
        // Quiet is a setting of the whole process, so the destructor turns it off again for the
        // tests that follow.
        bd::Log::setQuiet(true);
        engine.world().scenes().add("plain", [](bd::World&) {});
        engine.world().loadScene("plain");
        hooks.eventTypes = {"ping", "pong"};
        // Each frame's probe tells a ping with the frame's number.
        hooks.observe = [this](bd::Engine& e) {
            // The number is taken before it is raised, so frame 0 tells ping 0.
            e.world().events().push({.kind = bd::eventKind(testEvent::ping), .first = observed++});
        };
        hooks.probe = [this](bd::Engine&, Json& line) {
            ++probed;
            line["game"] = true;
        };
        // Called for the game's own events only; the engine's reach the trace as JSON without it.
        // That is why anything that is not a ping can be called a pong.
        hooks.eventJson = [this](const bd::FrameEvents&, const bd::FrameEvent& e) {
            ++described;
            return Json{{"type", e.kind == bd::eventKind(testEvent::ping) ? "ping" : "pong"}, {"n", e.first}};
        };
        // Adds one entry a frame, so heard[n] holds the kinds of the nth frame in the order they
        // were queued.
        hooks.listen = [this](bd::Engine&, const bd::FrameEvents& events) {
            std::vector<int> kinds;
            for (const bd::FrameEvent& e : events) kinds.push_back(e.kind);
            heard.push_back(kinds);
        };
    }
    ~FrameRecorderTest() override { bd::Log::setQuiet(false); }

    bd::EngineConfig config() {
        bd::EngineConfig c;
        c.saveFile = tmp / "progress.db";
        c.dataDir = BOXDIVE_TEST_DATA_DIR;
        return c;
    }

    tempFolder tmp;
    bd::Engine engine;
    bd::FrameLoop loop;
    bd::GameHooks hooks;
    bd::CommandLine options;
    int observed = 0, probed = 0, described = 0;
    std::vector<std::vector<int>> heard;
};

constexpr int sceneLoaded = bd::eventKind(bd::EngineEvent::sceneLoaded);
constexpr int saved = bd::eventKind(bd::EngineEvent::saved);
constexpr int haptic = bd::eventKind(bd::EngineEvent::haptic);
constexpr int ping = bd::eventKind(testEvent::ping);
constexpr int pong = bd::eventKind(testEvent::pong);

TEST_F(FrameRecorderTest, AFramesEventsComeInTheOrderTheyHappenedAndOnlyInTheirFrame) {
    std::ostringstream trace;
    // The listen hook is replaced after this line, so the test relies on the recorder using the
    // fixture's hooks themselves and not a copy.
    bd::FrameRecorder recorder(engine, hooks, options, 0, &trace, false);
    // What the game's ear does in a frame is told in the next.
    hooks.listen = [this, inner = hooks.listen](bd::Engine& e, const bd::FrameEvents& events) {
        // `inner` is a copy of the fixture's ear taken before the assignment; calling hooks.listen
        // here would call this lambda again without end.
        inner(e, events);
        // `inner` has just added this frame's entry, so a size of 1 means the first frame, and the
        // pong is sent once.
        if (heard.size() == 1) e.world().events().push({.kind = pong, .first = 7});
    };

    loop.runFrame(1.0f / 60.0f);  // carries out the load
    engine.settings().setInt("coinsNumber", 3);
    engine.haptics().play(bd::HapticKind::win);
    recorder.endFrame(0);
    loop.runFrame(1.0f / 60.0f);
    recorder.endFrame(1);
    loop.runFrame(1.0f / 60.0f);
    recorder.endFrame(2);

    // Frame 0 ends with the ping because observe runs inside endFrame(), after the save and the
    // haptic. The pong, queued while frame 0 was being heard, comes before frame 1's ping, and
    // frame 2 has only its own.
    EXPECT_EQ(heard, (std::vector<std::vector<int>>{{sceneLoaded, saved, haptic, ping}, {pong, ping}, {ping}}));
    std::istringstream lines(trace.str());
    std::vector<Json> line;
    for (std::string text; std::getline(lines, text);) line.push_back(Json::parse(text));
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0]["events"].dump(),
              R"([{"type":"scene_loaded","name":"plain"},{"type":"saved","key":"coinsNumber","value":3},)"
              R"({"type":"haptic","kind":"win"},{"type":"ping","n":0}])");
    EXPECT_EQ(line[1]["events"].dump(), R"([{"type":"pong","n":7},{"type":"ping","n":1}])");
    EXPECT_EQ(line[2]["events"].dump(), R"([{"type":"ping","n":2}])");
    // ordered_json keeps keys as they were written, so this checks the order of the line's fields;
    // a plain nlohmann::json would sort them.
    std::vector<std::string> keys;
    for (auto it = line[0].begin(); it != line[0].end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "t", "dt", "scene", "loads", "game", "events"}));
    EXPECT_EQ(recorder.linesBuilt(), 3);
}

struct UntilCase {
    const char* until;
    int count;
    int reachedAtFrame;  // -1: never in the frames run
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class FrameRecorderWithoutATrace : public FrameRecorderTest, public ::testing::WithParamInterface<UntilCase> {};

TEST_P(FrameRecorderWithoutATrace, MakesNoLineAndStillCountsTheUntilKind) {
    const UntilCase& c = GetParam();
    options.untilEvent = c.until;
    options.untilCount = c.count;
    bd::FrameRecorder recorder(engine, hooks, options, 0, nullptr, false);
    int reachedAt = -1;
    for (int frame = 0; frame < 4; ++frame) {
        loop.runFrame(1.0f / 60.0f);
        // Saves happen in frames 0 and 2, so the second "saved" is reached at frame 2. Pings come
        // each frame, so the third falls on frame 2 as well.
        if (frame % 2 == 0) engine.settings().setInt("timesPlayed", frame);
        recorder.endFrame(frame);
        // Only the first frame that reaches the count is kept; the loop runs on so that the totals
        // below cover all four frames.
        if (recorder.untilReached() && reachedAt < 0) reachedAt = frame;
    }
    EXPECT_EQ(reachedAt, c.reachedAtFrame) << c.until;
    EXPECT_EQ(observed, 4) << "the game's events are derived every frame";
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(probed, 0) << "no line's game fields";
    EXPECT_EQ(described, 0) << "no event's JSON";
    EXPECT_EQ(recorder.linesBuilt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrameRecorderWithoutATrace,
                         ::testing::Values(UntilCase{"ping", 3, 2}, UntilCase{"ping", 1, 0}, UntilCase{"saved", 2, 2},
                                           UntilCase{"scene_loaded", 1, 0}, UntilCase{"pong", 1, -1},
                                           UntilCase{"haptic", 1, -1}),
                         [](const auto& c) { return std::string(c.param.until) + std::to_string(c.param.count); });

}  // namespace
