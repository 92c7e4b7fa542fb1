/*
 * Checks an image's starting state and that its fill amount stays between 0 and 1.
 */
#include "platform/ui/image.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/world.h"

namespace bd {
namespace {

TEST(Image, FillAmountIsClampedToZeroToOne) {
    World world;
    Image& fill = world.createObject("fill").addComponent<Image>();
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1.0f);
    // NaN compares false with every number, so a clamp built on comparisons alone can let it
    // through; here it has to end up as 0.
    const std::pair<float, float> cases[] = {
        {0.3f, 0.3f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (auto [set, expected] : cases) {
        fill.setFillAmount(set);
        EXPECT_FLOAT_EQ(fill.fillAmount(), expected) << "set " << set;
    }
}

TEST(Image, IsNoPointerTargetUntilMarked) {
    World world;
    Image& image = world.createObject("bubbleImage").addComponent<Image>();
    EXPECT_FALSE(image.raycastTarget());
}

}  // namespace
}  // namespace bd
