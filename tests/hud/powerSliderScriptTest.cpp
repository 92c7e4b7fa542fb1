// The power bar's glide: eleven steps of a tenth of the gap, one per frame at 60 frames a
// second, the last one past the target and corrected at once; the fill recoloured per step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hud/powerSliderScript.h"
#include "platform/core/run_frame.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace {

// The values the slider took, in order. Steps that land within rounding of the last value
// (a glide of ten tenths that sums to a hair below its target) count once.
struct valueRecorder {
    std::vector<float> values;
    void record(float value) {
        if (values.empty() || std::abs(values.back() - value) > 1e-5f) values.push_back(value);
    }
};

class PowerSliderTest : public ::testing::Test {
protected:
    PowerSliderTest() {
        bd::SceneObject& object = world.createObject("powerSlider");
        slider = &object.addComponent<bd::Slider>();
        fill = &world.createObject("fillImage", &object).addComponent<bd::Image>();
        power = &object.addComponent<powerSliderScript>();
        power->slider = slider;
        power->fillImage = fill;
        slider->onValueChanged.subscribe<&valueRecorder::record>(&seen);
        bd::test::runFrame(world);
    }

    // Shows `value` as if an earlier glide had ended there.
    void showing(float value) {
        power->fillRate = value;
        slider->setValue(value);
        seen.values.clear();
    }

    void glideTo(float target) {
        power->targetFillRate = target;
        power->animateAndSetFillRate();
    }

    bd::World world;
    bd::Slider* slider;
    bd::Image* fill;
    powerSliderScript* power;
    valueRecorder seen;
};

void expectColor(glm::vec4 actual, glm::vec3 expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 2e-4f) << "channel " << i;
    EXPECT_EQ(actual.a, 1.0f);
}

struct Glide {
    std::string name;
    float from, to;
    std::vector<float> sliderValues;  // every value the slider took, in order
    glm::vec3 finalColor;             // the colour of the step past the target
};

std::vector<Glide> glides() {
    return {
        // 0.275 is one step past the target; the slider shows it for an instant only.
        {"upAQuarter",
         0.0f,
         0.25f,
         {0.025f, 0.05f, 0.075f, 0.1f, 0.125f, 0.15f, 0.175f, 0.2f, 0.225f, 0.25f, 0.275f, 0.25f},
         {0.5397f, 0.95f, 0.0475f}},
        // The overshoot to 1.025 is clamped by the slider, but the colour is the hue past red.
        {"upToFull",
         0.75f,
         1.0f,
         {0.775f, 0.8f, 0.825f, 0.85f, 0.875f, 0.9f, 0.925f, 0.95f, 0.975f, 1.0f},
         {0.95f, 0.0475f, 0.0772f}},
        {"downToEmpty",
         1.0f,
         0.0f,
         {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f},
         {0.0475f, 0.95f, 0.2265f}},
        // Eleven steps of nothing: the value never changes, the fill is recoloured for it.
        {"toTheShownValue", 0.5f, 0.5f, {}, {0.9425f, 0.95f, 0.0475f}},
    };
}

class PowerSliderGlide : public PowerSliderTest, public ::testing::WithParamInterface<Glide> {};

}  // namespace

TEST_P(PowerSliderGlide, StepsByATenthAndEndsExactlyOnTheTarget) {
    const Glide& g = GetParam();
    showing(g.from);
    glideTo(g.to);
    EXPECT_TRUE(seen.values.empty()) << "the first step waits for the next frame";

    for (int frame = 1; frame <= 10; ++frame) {
        bd::test::runFrame(world);
        EXPECT_NEAR(power->fillRate, g.from + (g.to - g.from) * static_cast<float>(frame) / 10.0f, 1e-5f)
            << "after frame " << frame;
    }
    bd::test::runFrame(world);
    EXPECT_EQ(power->fillRate, g.to);
    EXPECT_EQ(slider->value(), g.to);
    expectColor(fill->color(), g.finalColor);

    ASSERT_EQ(seen.values.size(), g.sliderValues.size());
    for (std::size_t i = 0; i < g.sliderValues.size(); ++i)
        EXPECT_NEAR(seen.values[i], g.sliderValues[i], 1e-5f) << "value " << i;

    // The glide is over: nothing moves or recolours afterwards.
    const glm::vec4 color = fill->color();
    bd::test::runFrames(world, 5);
    EXPECT_EQ(seen.values.size(), g.sliderValues.size());
    EXPECT_EQ(fill->color(), color);
}

INSTANTIATE_TEST_SUITE_P(Glides, PowerSliderGlide, ::testing::ValuesIn(glides()),
                         [](const auto& test) { return test.param.name; });

TEST_F(PowerSliderTest, ANewGlideReplacesTheRunningOneFromTheValueShown) {
    showing(0.0f);
    glideTo(1.0f);
    bd::test::runFrames(world, 3);
    ASSERT_NEAR(power->fillRate, 0.3f, 1e-5f);

    glideTo(0.5f);
    seen.values.clear();
    bd::test::runFrames(world, 12);
    // Only the new glide's steps: 0.3 + 0.02 each, past 0.5 to 0.52 and back; the old glide
    // toward 1 would have added 0.1 a frame.
    ASSERT_EQ(seen.values.size(), 12u);
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(seen.values[i], 0.3f + 0.02f * static_cast<float>(i + 1), 1e-5f);
    EXPECT_EQ(seen.values.back(), 0.5f);
    EXPECT_EQ(power->fillRate, 0.5f);
}
