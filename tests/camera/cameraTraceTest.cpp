/*
 * Checks the JSON that cameraTrace makes of a camera: the text is compared whole for rounding,
 * sign and key order, and the state name is checked for each operation that enters a state.
 */
#include "camera/cameraTrace.h"

#include <functional>
#include <string>

#include "camera/cameraFixture.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"

namespace {

using CameraTraceTest = cameraFixture;

// Places are rounded to six decimals, so 1.23456789 becomes 1.234568. The yaw keeps its sign: -45
// must not come out as 315.
TEST_F(CameraTraceTest, WritesStatePlaceAndSignedAnglesRounded) {
    place({1.23456789f, -2.0f, -40.0000001f});
    camera.transform().setRotation(bd::rotationFromEuler(40.0f, -45.0f));
    camera.setToDying();
    const nlohmann::ordered_json line = cameraTrace(camera);
    EXPECT_EQ(line.dump(), R"({"state":"dying","pos":[1.234568,-2.0,-40.0],"pitch":40.0,"yaw":-45.0})");
}

// At six decimals -0.0000001 rounds to negative zero, which the JSON library would print as
// "-0.0".
TEST_F(CameraTraceTest, NoNegativeZeroInTheLine) {
    place({-0.0000001f, 0.0f, -0.0f});
    EXPECT_EQ(cameraTrace(camera).dump(), R"({"state":"playing","pos":[0.0,0.0,0.0],"pitch":0.0,"yaw":0.0})");
}

// The trace names each state as the enumeration does, whichever operation entered it.
struct enteredCase {
    std::function<void(cameraController&)> enter;
    const char* name;
    int value;
};

class EnteredStateTest : public cameraFixture, public ::testing::WithParamInterface<enteredCase> {};

TEST_P(EnteredStateTest, TraceNamesTheStateEntered) {
    // Quiet covers only the state change and is switched back before the checks, as nothing else
    // here would restore it.
    bd::Log::setQuiet(true);
    GetParam().enter(camera);
    bd::Log::setQuiet(false);
    EXPECT_EQ(static_cast<int>(camera.state()), GetParam().value);
    EXPECT_EQ(cameraTrace(camera)["state"], GetParam().name);
}

// The number is the value of the enumerator and the string its name in the trace, so a reordered
// or renamed state fails here. The name also becomes the test's suffix, so it has to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Operations, EnteredStateTest,
    ::testing::Values(enteredCase{[](cameraController& c) { c.setToStart(); }, "playing", 0},
                      enteredCase{[](cameraController& c) { c.setToLanding({}, 0); }, "landing", 1},
                      enteredCase{[](cameraController& c) { c.setToBouncing({}, -20); }, "bouncing", 2},
                      enteredCase{[](cameraController& c) { c.setToSwinging({}, 0); }, "swinging", 3},
                      enteredCase{[](cameraController& c) { c.setToFinishing(2); }, "finishing", 4},
                      enteredCase{[](cameraController& c) { c.setToPerfectFinishing(); }, "perfectFinishing", 5},
                      enteredCase{[](cameraController& c) { c.setToDancing(); }, "dancing", 6},
                      enteredCase{[](cameraController& c) { c.setToBonusDiving(); }, "bonusDiving", 7},
                      enteredCase{[](cameraController& c) { c.setToFinished(65, 0); }, "finished", 8},
                      enteredCase{[](cameraController& c) { c.setToChickenDancing(); }, "chickenDancing", 9},
                      enteredCase{[](cameraController& c) { c.setToDying(); }, "dying", 10},
                      enteredCase{[](cameraController& c) { c.setToFallingForEOL(); }, "fallingForEOL", 11}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
