/*
 * Checks when a button raises its click event and which button a lookup by name returns. The
 * parameterised test builds a parent with a child button, applies the four flags of a case and
 * compares both the result of click() and the number of calls a listener received. The lookup test
 * surrounds one usable button with objects of the same name that must be passed over.
 */
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace bd {
namespace {

// Counts calls instead of setting a flag, so a click raised twice fails against the expected 1.
struct ClickCounter {
    int clicks = 0;
    void clicked() { ++clicks; }
};

struct ClickCase {
    std::string name;
    bool interactable, objectActive, parentActive, enabled;
    bool raises;
};

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, RaisesOnlyWhenInteractableAndActive) {
    const ClickCase& c = GetParam();
    World world;
    SceneObject& parent = world.createObject("endPanel");
    SceneObject& object = world.createObject("nextLevelBtn", &parent);
    Button& button = object.addComponent<Button>();
    ClickCounter counter;
    button.onClick.subscribe<&ClickCounter::clicked>(&counter);
    button.setInteractable(c.interactable);
    object.setActive(c.objectActive);
    // Only the parent is switched off here, so the button's own object can still be set active
    // while the click must be refused.
    parent.setActive(c.parentActive);
    button.setEnabled(c.enabled);

    EXPECT_EQ(button.click(), c.raises);
    EXPECT_EQ(counter.clicks, c.raises ? 1 : 0);
}

// Every case after the first clears exactly one flag, so a failing name tells which condition was
// ignored.
INSTANTIATE_TEST_SUITE_P(Button, ButtonClick,
                         ::testing::Values(ClickCase{"ready", true, true, true, true, true},
                                           ClickCase{"notInteractable", false, true, true, true, false},
                                           ClickCase{"objectInactive", true, false, true, true, false},
                                           ClickCase{"parentInactive", true, true, false, true, false},
                                           ClickCase{"disabled", true, true, true, false, false}),
                         [](const auto& test) { return test.param.name; });

TEST(FindActiveButton, TakesTheActiveButtonOfThatName) {
    World world;
    SceneObject& hidden = world.createObject("goHomeBtn");
    hidden.addComponent<Button>();
    hidden.setActive(false);
    world.createObject("goHomeBtn");  // same name, no button
    SceneObject& disabled = world.createObject("goHomeBtn");
    disabled.addComponent<Button>().setEnabled(false);
    // The usable button is created last, so a lookup that stops at the first object of that name
    // fails.
    SceneObject& shown = world.createObject("goHomeBtn");
    Button& wanted = shown.addComponent<Button>();

    EXPECT_EQ(findActiveButton(world, "goHomeBtn"), &wanted);
    shown.setActive(false);
    EXPECT_EQ(findActiveButton(world, "goHomeBtn"), nullptr);
    EXPECT_EQ(findActiveButton(world, "nextLevelBtn"), nullptr);
}

}  // namespace
}  // namespace bd
