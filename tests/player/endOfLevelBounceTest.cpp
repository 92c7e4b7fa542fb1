// The end-of-level floor as the boxes' templates lay it out, met by the character falling as
// fast as fever makes it, anywhere across the shaft: the floor is met once, and the bounce
// and the dive never come back onto it.
#include "platform/physics/box_collider.h"
#include "player/playerWorld.h"
#include "pool/objectLayers.h"
#include "scenes/boxTuning.h"

namespace playertest {
namespace {

// Counts the solid contacts the character's body makes with the object it sits on.
class bodyContacts : public bd::Component {
public:
    int count = 0;
    void onCollisionEnter(const bd::Collision& contact) override { count += contact.layer() == 8 ? 1 : 0; }
};

struct bounceCase {
    float x;
    float slope;  // the fall's height per unit of the arc parameter; -42 is the fastest fever
};

class endOfLevelBounce : public playerWorld, public ::testing::WithParamInterface<bounceCase> {};

TEST_P(endOfLevelBounce, TheFloorIsMetOnceWhereverAndHoweverFastTheCharacterArrives) {
    const bounceCase c = GetParam();
    // The platform lies 50 below the level's end; its floor on it as the template has it.
    bd::SceneObject& floor = world.createObject("endOfLevelFloor");
    floor.setLayer(layers::endOfLevelFloor);
    floor.transform().setPosition({0.0f, generator->levelEndY - 50.0f, 0.0f});
    floor.addComponent<bd::BoxCollider>(scenes::boxes::floorSize, scenes::boxes::floorCentre);
    bodyContacts& contacts = floor.addComponent<bodyContacts>();

    frame();
    pressAndFrame();
    access::mouseXLerped(*player) = c.x;
    access::xPosToFollow(*player) = c.x;
    // At a level above 0, so that the floor starts the bounce; the fall as steep as asked.
    access::playerLevel(*player) = 1;
    access::isInFever(*player) = true;
    player->dYdx = c.slope;
    for (int i = 0; i < 900 && mainSphere::playerState == State::jumping; ++i) frame();
    ASSERT_EQ(mainSphere::playerState, State::bouncing);
    EXPECT_NEAR(position().y, generator->levelEndY - 11.45f, std::abs(c.slope) / 60.0f + 1e-3f);
    for (int i = 0; i < 240; ++i) frame();
    EXPECT_EQ(mainSphere::playerState, State::bonusDiving);
    EXPECT_EQ(contacts.count, 1);
    EXPECT_LT(position().y, generator->levelEndY - 11.45f - 40.0f);
}

INSTANTIATE_TEST_SUITE_P(mainSphere, endOfLevelBounce,
                         ::testing::Values(bounceCase{0.0f, -22.627417f}, bounceCase{9.0f, -22.627417f},
                                           bounceCase{-9.0f, -42.0f}, bounceCase{9.0f, -42.0f}));

}  // namespace
}  // namespace playertest
