#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace bd {
namespace {

// Notes its own going, so the order the list frees its components in can be read.
class Numbered : public Component {
public:
    Numbered(std::vector<int>& gone, int number) : gone_(gone), number_(number) {}
    ~Numbered() override { gone_.push_back(number_); }
    int number() const { return number_; }

private:
    std::vector<int>& gone_;
    int number_;
};

// Short lists live inside the object, longer ones on the heap: across both, and across a
// growth of the heap's block, the order of adding is kept and the freeing runs in it.
class CoreComponentList : public ::testing::TestWithParam<int> {};

TEST_P(CoreComponentList, KeepsTheOrderOfAddingAndFreesInIt) {
    const int count = GetParam();
    std::vector<int> gone;
    std::vector<int> expected;
    {
        World world;
        SceneObject& object = world.createObject("object");
        for (int i = 0; i < count; ++i) {
            object.addComponent<Numbered>(gone, i);
            expected.push_back(i);
        }
        std::vector<int> listed;
        for (const auto& c : object.components()) listed.push_back(static_cast<const Numbered&>(*c).number());
        EXPECT_EQ(listed, expected);
    }
    EXPECT_EQ(gone, expected);
}

INSTANTIATE_TEST_SUITE_P(Core, CoreComponentList, ::testing::Values(1, 4, 5, 9, 17));

}  // namespace
}  // namespace bd
