/*
 * Checks that a slider keeps its value inside a range whose ends can themselves move. The fixture
 * puts one slider in a new world for each test; a table covers clamping and normalizing, and two
 * more tests cover ends that cross and the change event, starting from the slider's initial range
 * of 0 to 1.
 */
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace bd {
namespace {

struct ValueChanges {
    std::vector<float> seen;
    void changed(float v) { seen.push_back(v); }
};

class SliderTest : public ::testing::Test {
protected:
    World world;
    Slider& slider = world.createObject("powerSlider").addComponent<Slider>();
};

struct ClampCase {
    std::string name;
    float min, max, set, expected, normalized;
};

class SliderClamp : public SliderTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClamp, ValueStaysInRange) {
    const ClampCase& c = GetParam();
    slider.setMaxValue(c.max);
    slider.setMinValue(c.min);
    slider.setValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.expected);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), c.normalized);
}

// Halfway in 10 to 20 is (15 - 10) / (20 - 10) = 0.5. The empty range has no width to divide by
// and gives 0. NaN fails every ordered comparison, yet has to end at the minimum.
INSTANTIATE_TEST_SUITE_P(
    Slider, SliderClamp,
    ::testing::Values(ClampCase{"inside", 0, 1, 0.25f, 0.25f, 0.25f}, ClampCase{"overshoot", 0, 1, 1.1f, 1, 1},
                      ClampCase{"below", 0, 1, -0.1f, 0, 0}, ClampCase{"otherRange", 10, 20, 15, 15, 0.5f},
                      ClampCase{"otherRangeBelow", 10, 20, 3, 10, 0}, ClampCase{"emptyRange", 5, 5, 7, 5, 0},
                      ClampCase{"notANumber", 0, 1, std::numeric_limits<float>::quiet_NaN(), 0, 0}),
    [](const auto& test) { return test.param.name; });

TEST_F(SliderTest, NarrowingTheRangeClampsTheValueAndDragsTheOtherEnd) {
    slider.setValue(0.8f);
    slider.setMaxValue(0.5f);
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    // A minimum of 2 passes the maximum of 0.5 and pulls it up, so 2 is the one value left; the
    // maximum of -1 below does the same downwards.
    slider.setMinValue(2.0f);
    EXPECT_FLOAT_EQ(slider.maxValue(), 2.0f);
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);
    slider.setMaxValue(-1.0f);
    EXPECT_FLOAT_EQ(slider.minValue(), -1.0f);
    EXPECT_FLOAT_EQ(slider.value(), -1.0f);
}

TEST_F(SliderTest, ReportsOnlyRealChanges) {
    ValueChanges changes;
    slider.onValueChanged.subscribe<&ValueChanges::changed>(&changes);
    slider.setValue(0.5f);
    slider.setValue(0.5f);
    slider.setValue(3.0f);
    slider.setValue(2.0f);  // clamps to the same 1
    EXPECT_EQ(changes.seen, (std::vector<float>{0.5f, 1.0f}));
}

}  // namespace
}  // namespace bd
