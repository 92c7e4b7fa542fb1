/*
 * Checks which registered platforms and TNT groups are sent a should-shrink notification when a
 * landing height is passed to the registry. The fixture builds a world with one registry and one
 * log; its helpers create an object, place it, subscribe the log and register the object. A test
 * then calls deactivatePassedPlatforms and looks at what the log heard. Notifications arrive
 * during that call, so no frame has to run for them; only the test of a second registry runs one.
 */
#include "hazards/boxPlatformManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hazards/boxPlatformScript.h"
#include "hazards/groupOfTNTsScript.h"
#include "platform/core/run_frame.h"
#include "platform/core/world.h"

namespace {

// Writes down every should-shrink notification it hears, by the name of whoever raised it.
class shrinkLog : public bd::Component {
public:
    std::vector<std::string> heard;
    void onPlatform() { heard.push_back("platform"); }
    void onGroup() { heard.push_back("group"); }
};

class boxPlatformManagerTest : public ::testing::Test {
protected:
    boxPlatformManagerTest() {
        registry = &world.createObject("boxPlatformManager").addComponent<boxPlatformManager>();
        log = &world.createObject("log").addComponent<shrinkLog>();
    }

    // A platform at height y whose should-shrink notification reports to the log.
    boxPlatformScript& platformAt(float y, bool listened = true) {
        bd::SceneObject& o = world.createObject("platform");
        o.transform().setPosition({0.0f, y, 0.0f});
        boxPlatformScript& p = o.addComponent<boxPlatformScript>();
        // Left out on request, which gives a platform whose notification the log never hears.
        if (listened) p.subscribeSrink<&shrinkLog::onPlatform>(log);
        registry->addPlatform(&p);
        return p;
    }
    groupOfTNTsScript& groupAt(float y) {
        bd::SceneObject& o = world.createObject("group");
        o.transform().setPosition({3.0f, y, 0.0f});
        groupOfTNTsScript& g = o.addComponent<groupOfTNTsScript>();
        g.subscribeSrink<&shrinkLog::onGroup>(log);
        registry->addGroupOfTNTs(&g);
        return g;
    }
    // Empties the log while counting it, so each count covers only the passes since the previous
    // one.
    std::size_t told() { return std::exchange(log->heard, {}).size(); }

    bd::World world;
    boxPlatformManager* registry = nullptr;
    shrinkLog* log = nullptr;
};

struct ThresholdCase {
    const char* name;
    float platformY;
    float landingY;  // the landed platform's height + 4
    bool told;
};

class boxPlatformManagerThresholdTest : public boxPlatformManagerTest,
                                        public ::testing::WithParamInterface<ThresholdCase> {};

// The threshold is the landing height minus 3, which is 1 above the landed platform. Landing at
// -16 puts it at -19: a platform at -18 is told, one at exactly -19 is not.
TEST_P(boxPlatformManagerThresholdTest, TellsWhatLiesStrictlyAboveLandingHeightMinusThree) {
    const ThresholdCase& c = GetParam();
    platformAt(c.platformY);
    registry->deactivatePassedPlatforms(c.landingY);
    EXPECT_EQ(told(), c.told ? 1u : 0u);
}

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Heights, boxPlatformManagerThresholdTest,
                         ::testing::Values(ThresholdCase{"theLandedOneStays", -20.0f, -16.0f, false},
                                           ThresholdCase{"theOneTwoAboveGoes", -18.0f, -16.0f, true},
                                           ThresholdCase{"belowStays", -22.0f, -16.0f, false},
                                           ThresholdCase{"exactlyAtTheThresholdStays", -19.0f, -16.0f, false},
                                           ThresholdCase{"aHairAboveGoes", -18.999f, -16.0f, true}),
                         [](const auto& testInfo) { return testInfo.param.name; });

// The threshold is 44 - 3 = 41, above both platforms.
TEST_F(boxPlatformManagerTest, LandingOnTheTopPlatformTellsNothing) {
    platformAt(40.0f);
    platformAt(38.0f);
    registry->deactivatePassedPlatforms(44.0f);
    EXPECT_EQ(told(), 0u);
}

TEST_F(boxPlatformManagerTest, EveryLaterLandingTellsEverythingAboveAgain) {
    platformAt(0.0f);
    platformAt(-2.0f);
    platformAt(-4.0f);
    // Threshold 2 - 3 = -1: only the platform at 0 lies above it.
    registry->deactivatePassedPlatforms(-2.0f + 4.0f);  // on the second
    EXPECT_EQ(told(), 1u);
    // Threshold 0 - 3 = -3: the platforms at 0 and -2 are told. The first hears it a second time,
    // because being told does not take it off the registry.
    registry->deactivatePassedPlatforms(-4.0f + 4.0f);  // on the third
    EXPECT_EQ(told(), 2u);
}

// The registry keeps duplicates: adding the same pointer again makes a second entry, and a pass
// notifies once per entry.
TEST_F(boxPlatformManagerTest, APlatformRegisteredTwiceIsToldTwiceInOnePass) {
    boxPlatformScript& reused = platformAt(10.0f);
    registry->addPlatform(&reused);
    ASSERT_EQ(registry->boxPlatformScripts.size(), 2u);
    registry->deactivatePassedPlatforms(0.0f);
    EXPECT_EQ(told(), 2u);
}

// The silent platform is registered first, so the count of 1 also shows that the pass goes on to
// the entries after it.
TEST_F(boxPlatformManagerTest, APlatformWithNothingLeftIsPassedOverSilently) {
    platformAt(10.0f, false);
    platformAt(8.0f);
    registry->deactivatePassedPlatforms(0.0f);
    EXPECT_EQ(told(), 1u);
}

TEST_F(boxPlatformManagerTest, GroupsAreToldAfterThePlatformsWithTheSameThreshold) {
    groupAt(-16.5f);  // more than 1 above the landed platform at -18
    platformAt(-16.0f);
    groupAt(-17.5f);  // 0.5 above it: stays
    // Threshold -14 - 3 = -17, so the group at -16.5 and the platform at -16 are told. The group
    // was registered first, yet platforms are notified before groups.
    registry->deactivatePassedPlatforms(-18.0f + 4.0f);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"platform", "group"}));
}

TEST_F(boxPlatformManagerTest, RegisteringKeepsTheWorldPositionUnderTheRegistry) {
    // The registry stands away from the origin so that parenting which kept local positions would
    // show: the platform at -30 would end up at -23.
    registry->sceneObject().transform().setPosition({5.0f, 7.0f, -1.0f});
    boxPlatformScript& p = platformAt(-30.0f);
    groupOfTNTsScript& g = groupAt(-31.0f);
    EXPECT_EQ(p.sceneObject().parent(), &registry->sceneObject());
    EXPECT_EQ(g.sceneObject().parent(), &registry->sceneObject());
    EXPECT_EQ(p.transform().position(), glm::vec3(0.0f, -30.0f, 0.0f));
    EXPECT_EQ(g.transform().position(), glm::vec3(3.0f, -31.0f, 0.0f));
}

TEST_F(boxPlatformManagerTest, ASecondRegistryRemovesItself) {
    EXPECT_EQ(boxPlatformManager::instance, registry);
    bd::SceneObject& second = world.createObject("second");
    second.addComponent<boxPlatformManager>();
    // The second registry's object is looked for only after a whole frame has run, and inactive
    // objects are searched too, so it must be gone and not merely switched off.
    bd::test::runFrame(world);
    EXPECT_EQ(boxPlatformManager::instance, registry);
    EXPECT_EQ(world.findIncludingInactive("second"), nullptr);
}

}  // namespace
