#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/visibility_system.h"

namespace {

// Has to sit on the same object as the mesh renderer, because the news goes to the components of
// the object that left the view.
struct invisibleCounter : bd::Component {
    int told = 0;
    void onBecameInvisible() override { ++told; }
};

class VisibilityTest : public ::testing::Test {
protected:
    VisibilityTest() {
        world.provide<bd::Screen>(&screen);
        // Provided before the camera and the piece are made, so that both are known to the system
        // the tests update.
        world.provide<bd::VisibilitySystem>(&visibility);
        world.createObject("camera").addComponent<bd::Camera>();
        piece = &world.createObject("piece");
        piece->transform().setPosition({0, 0, 10});
        piece->addComponent<bd::MeshRenderer>();
        counter = &piece->addComponent<invisibleCounter>();
    }
    bd::Screen screen;
    bd::VisibilitySystem visibility;
    bd::World world;
    bd::SceneObject* piece;
    invisibleCounter* counter;
};

}  // namespace

TEST_F(VisibilityTest, ARendererThatLeavesEveryViewTellsItsObjectOnce) {
    // A renderer can only leave a view it was seen in, so each departure below is preceded by a
    // pass with the piece in view.
    visibility.update();
    EXPECT_TRUE(piece->getComponent<bd::MeshRenderer>()->isVisible());
    piece->transform().setPosition({0, -500, 10});
    visibility.update();
    // The piece is still outside in this second pass, which must not tell it again.
    visibility.update();
    EXPECT_EQ(counter->told, 1);
    piece->transform().setPosition({0, 0, 10});
    visibility.update();
    piece->transform().setPosition({0, 0, -10});  // behind the camera
    visibility.update();
    // One for the first departure and one for this: coming back into view made the piece ready to
    // be told again.
    EXPECT_EQ(counter->told, 2);
}

TEST_F(VisibilityTest, NeverSeenHiddenOrInactiveRenderersTellNothing) {
    piece->transform().setPosition({0, -500, 10});
    visibility.update();  // never seen: nothing to leave
    EXPECT_EQ(counter->told, 0);

    piece->transform().setPosition({0, 0, 10});
    visibility.update();
    // Switched off while seen and moved away before the next pass: the renderer has left the list
    // by then, so its departure is not news.
    piece->getComponent<bd::MeshRenderer>()->setEnabled(false);
    piece->transform().setPosition({0, -500, 10});
    visibility.update();
    EXPECT_EQ(counter->told, 0);
    EXPECT_EQ(visibility.rendererCount(), 0u);

    piece->getComponent<bd::MeshRenderer>()->setEnabled(true);
    // The renderer is on again, but its object goes off before any pass could look at it.
    piece->setActive(false);
    visibility.update();
    EXPECT_EQ(counter->told, 0);
}

TEST_F(VisibilityTest, ARestingRendererFollowsItsMeshAndItsParent) {
    bd::SceneObject& holder = world.createObject("holder");
    piece->setParent(&holder);
    for (int i = 0; i < 3; ++i) visibility.update();  // at rest in its group by now
    auto* renderer = piece->getComponent<bd::MeshRenderer>();
    ASSERT_TRUE(renderer->isVisible());

    // Only the parent moves. The piece's own local position is unchanged, so its resting place is
    // given up only if the parent's move reaches it.
    holder.transform().setPosition({0, -500, 0});
    visibility.update();
    EXPECT_FALSE(renderer->isVisible());
    EXPECT_EQ(counter->told, 1);

    visibility.update();
    // The object is at y = -500, and a mesh centre of +500 brings the bounds back to y = 0 without
    // touching a transform.
    renderer->setMesh({bd::MeshKind::box, glm::vec3(1.0f), {0.0f, 500.0f, 0.0f}});  // back in view by its centre
    visibility.update();
    EXPECT_TRUE(renderer->isVisible());
}

TEST_F(VisibilityTest, AHandlerThatSwitchesAnotherWaitingObjectOffSparesItTheNews) {
    // Acts on another object from inside the pass, while that object may still be waiting for its
    // own call.
    struct switchesOff : bd::Component {
        bd::SceneObject* other = nullptr;
        void onBecameInvisible() override { other->setActive(false); }
    };
    bd::SceneObject& first = world.createObject("first");
    first.transform().setPosition({0, 0, 10});
    first.addComponent<bd::MeshRenderer>();
    first.addComponent<switchesOff>().other = piece;
    visibility.update();
    // The piece came first, so it is told first; swap the order by taking it out and back.
    piece->setActive(false);
    // Going off and on again puts the piece at the end of the renderers' list, behind the other
    // object.
    piece->setActive(true);
    // Makes sure the piece is seen before it moves away; otherwise the zero below could just mean
    // that it had nothing to leave.
    visibility.update();
    first.transform().setPosition({0, -500, 10});
    piece->transform().setPosition({0, -500, 10});
    visibility.update();
    // Both leave in the same pass. The first one's handler switches the piece off before its turn,
    // so the system has to look at an object's state when it tells it, not when it found it gone.
    EXPECT_EQ(counter->told, 0);
    EXPECT_FALSE(piece->activeSelf());
}

// A seeded crowd under moving cameras, against the plain rule: after every pass a renderer is
// seen exactly when its bounds are inside some switched-on camera's view, and the told ones
// are those that stopped being seen, in the order of the renderers' list as the pass began.
// Some are switched off, moved, re-meshed, carried by a moving parent or taken out and back;
// some switch their own object off when told, as the end-of-level pieces do, and a flock flies
// (moved every frame, as the pieces of a broken box), which the pass holds four at a time.
// The larger crowd has more still renderers after its first pass than one pass brings to
// rest: the others wait loose, and some of them are moved while they wait.
namespace {

// Keeps the order of the calls as well as who was called, and the tests compare both.
struct tellLog {
    std::vector<const bd::SceneObject*> told;
};

struct reporter : bd::Component {
    // Used without a check in the hook, so it must be set before the first pass that could tell
    // this object.
    tellLog* log = nullptr;
    bool switchesOff = false;
    void onBecameInvisible() override {
        log->told.push_back(&sceneObject());
        if (switchesOff) sceneObject().setActive(false);
    }
};

// The plain rule the system is measured against: current world bounds against one view after
// another. With no views the answer is false, so nobody is seen while all cameras are off. It does
// not look at whether the renderer is enabled; that is left to the caller.
bool seenByRule(const bd::MeshRenderer& r, const std::vector<bd::Camera::Frustum>& views) {
    glm::vec3 min, max;
    r.worldBounds(min, max);
    return std::any_of(views.begin(), views.end(), [&](const auto& f) { return bd::Camera::inside(f, min, max); });
}

struct crowdCase {
    int renderers;
    int frames;
};

void runCrowd(const crowdCase& crowd) {
    bd::Screen screen;
    bd::VisibilitySystem visibility(4.0f);
    bd::World world;
    world.provide<bd::Screen>(&screen);
    world.provide<bd::VisibilitySystem>(&visibility);
    std::mt19937 random(12);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    tellLog log;

    std::vector<bd::Camera*> cameras;
    for (int i = 0; i < 2; ++i) {
        bd::SceneObject& eye = world.createObject("camera");
        eye.transform().setPosition({0.0f, 0.0f, -40.0f + 80.0f * float(i)});
        eye.transform().setRotation(bd::rotationFromEuler(0.0f, 180.0f * float(i)));
        cameras.push_back(&eye.addComponent<bd::Camera>());
    }
    cameras[1]->setEnabled(false);
    std::vector<bd::SceneObject*> holders, objects;
    for (int i = 0; i < 4; ++i) holders.push_back(&world.createObject("holder"));
    for (int i = 0; i < crowd.renderers; ++i) {
        bd::SceneObject& o = world.createObject("box", i % 5 == 0 ? holders[std::size_t(i) % holders.size()] : nullptr);
        o.transform().setPosition({40.0f * unit(random), 30.0f * unit(random), 40.0f * unit(random)});
        o.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::box, glm::vec3(0.5f + unit(random) * 0.4f)}, nullptr);
        auto& r = o.addComponent<reporter>();
        r.log = &log;
        r.switchesOff = i % 7 == 0;
        objects.push_back(&o);
    }

    for (int frame = 0; frame < crowd.frames; ++frame) {
        // The views: a slow turn every other stretch of frames, a jump now and then, the
        // second camera on and off.
        bd::Transform& eye = cameras[0]->transform();
        if (frame / 20 % 2 == 0)
            eye.setRotation(
                bd::rotationFromEuler(10.0f * std::sin(0.05f * float(frame)), 25.0f * std::sin(0.03f * float(frame))));
        if (frame % 50 == 0) eye.setPosition(eye.position() + glm::vec3(0.0f, 4.0f * unit(random), 0.0f));
        if (frame % 60 == 30) cameras[1]->setEnabled(!cameras[1]->enabled());
        if (frame % 80 == 79) cameras[0]->setEnabled(false);
        if (frame % 80 == 0) cameras[0]->setEnabled(true);
        // The renderers.
        for (int k = 0; k < 12; ++k) {
            bd::SceneObject& o = *objects[std::size_t(random()) % objects.size()];
            auto* r = o.getComponent<bd::MeshRenderer>();
            switch (random() % 6) {
                case 0:
                    o.transform().setPosition(o.transform().position() +
                                              glm::vec3(unit(random), unit(random), unit(random)));
                    break;
                case 1:
                    o.transform().setPosition({40.0f * unit(random), 30.0f * unit(random), 40.0f * unit(random)});
                    break;
                case 2: r->setEnabled(!r->enabled()); break;
                case 3: o.setActive(!o.activeSelf()); break;
                case 4: r->setMesh({bd::MeshKind::box, glm::vec3(0.2f + 3.0f * std::abs(unit(random)))}); break;
                default: break;
            }
        }
        for (std::size_t i = 3; i < objects.size(); i += 3) {
            bd::Transform& t = objects[i]->transform();
            const float turn = 0.02f * float(frame) + float(i);
            t.setPosition(t.position() + glm::vec3(0.6f * std::sin(turn), -0.3f, 0.6f * std::cos(turn)));
            if (t.position().y < -35.0f) t.setPosition({40.0f * unit(random), 30.0f, 40.0f * unit(random)});
        }
        if (frame % 9 == 0)
            holders[std::size_t(frame) % holders.size()]->transform().setLocalPosition(
                {10.0f * unit(random), 0.0f, 0.0f});

        std::vector<bd::Camera::Frustum> views;
        for (const bd::Camera* c : visibility.cameras())
            if (c->enabled()) views.push_back(c->frustum());
        std::vector<const bd::SceneObject*> expectedTold;
        std::vector<std::pair<const bd::MeshRenderer*, bool>> expectedSeen;
        for (const bd::MeshRenderer* r : visibility.renderers()) {
            const bool seen = r->enabled() && seenByRule(*r, views);
            if (r->isVisible() && !seen) expectedTold.push_back(&r->sceneObject());
            expectedSeen.emplace_back(r, seen);
        }
        // What the draw lists get, before the pass and with the moves not yet looked at.
        if (!views.empty()) {
            std::vector<bd::MeshRenderer*> inside, byRule;
            visibility.collectInside(views[0], inside);
            for (bd::MeshRenderer* r : visibility.renderers())
                if (seenByRule(*r, {views[0]})) byRule.push_back(r);
            ASSERT_EQ(inside, byRule) << "frame " << frame;
        }

        log.told.clear();
        visibility.update();
        ASSERT_EQ(log.told, expectedTold) << "frame " << frame;
        for (const auto& [r, seen] : expectedSeen)
            if (r->isActiveAndEnabled()) {
                ASSERT_EQ(r->isVisible(), seen) << "frame " << frame;
            }
    }
}

}  // namespace

TEST(VisibilityCrowdTest, SeenAndToldExactlyAsEveryRendererTestedOnItsOwn) {
    const crowdCase crowds[] = {{400, 240}, {3000, 40}};
    for (const crowdCase& crowd : crowds) {
        SCOPED_TRACE(std::to_string(crowd.renderers) + " renderers");
        runCrowd(crowd);
        if (HasFatalFailure()) return;
    }
}

// A scene torn down at once, under a camera that stays: the renderers of the objects that
// stay keep their places, one switched off by a hook of the teardown is gone and one switched
// off and on again is back, and from then on every pass sees, tells and collects by the rule.
TEST(VisibilityTeardownTest, AfterASceneGoesAllAtOnceTheRestAreSeenByTheRule) {
    bd::Screen screen;
    bd::VisibilitySystem visibility(4.0f);
    bd::World world;
    world.provide<bd::Screen>(&screen);
    world.provide<bd::VisibilitySystem>(&visibility);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    tellLog log;
    // Scatters a box within 8 units of the origin on each axis, well in front of the camera at z =
    // -40. The reporter leaves its object on when told.
    auto place = [&](bd::SceneObject& o) {
        o.transform().setPosition({8.0f * unit(random), 8.0f * unit(random), 8.0f * unit(random)});
        o.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::box, glm::vec3(1.0f)}, nullptr);
        o.addComponent<reporter>().log = &log;
    };
    bd::SceneObject& eye = world.createObject("camera");
    eye.transform().setPosition({0.0f, 0.0f, -40.0f});
    eye.addComponent<bd::Camera>();
    eye.dontDestroyOnLoad();
    std::vector<bd::SceneObject*> stays;
    for (int i = 0; i < 30; ++i) {
        stays.push_back(&world.createObject("stays"));
        place(*stays.back());
        stays.back()->dontDestroyOnLoad();
    }
    // Its hook runs while its scene is being torn down, so it changes two staying objects just as
    // many other renderers are leaving.
    struct switcher : bd::Component {
        bd::SceneObject* off = nullptr;
        bd::SceneObject* offAndOn = nullptr;
        void onDeactivated() override {
            off->setActive(false);
            offAndOn->setActive(false);
            offAndOn->setActive(true);
        }
    };
    world.scenes().add("crowd", [&](bd::World& w) {
        bd::SceneObject& holder = w.createObject("holder");
        // 38 of the 150 boxes hang on the holder, so the teardown meets children and parents as
        // well as free objects.
        for (int i = 0; i < 150; ++i) place(w.createObject("box", i % 4 == 0 ? &holder : nullptr));
        auto& s = w.createObject("switcher").addComponent<switcher>();
        s.off = stays[2];
        s.offAndOn = stays[4];
    });
    world.scenes().add("next", [&](bd::World& w) {
        for (int i = 0; i < 40; ++i) place(w.createObject("box"));
    });
    world.loadScene("crowd");
    world.carryOutPendingLoad();
    for (int i = 0; i < 3; ++i) visibility.update();  // most at rest in their groups by now
    // Loading the next scene is what tears the crowd down; the staying objects and the camera are
    // marked to survive it.
    world.loadScene("next");
    world.carryOutPendingLoad();

    std::vector<const bd::SceneObject*> registered;
    for (const bd::MeshRenderer* r : visibility.renderers()) registered.push_back(&r->sceneObject());
    std::vector<const bd::SceneObject*> stayed;
    for (std::size_t i = 0; i < stays.size(); ++i)
        if (i != 2 && i != 4) stayed.push_back(stays[i]);
    // stays[2] was switched off by the hook and is missing. stays[4] went off and on again, so it
    // comes after the 28 that never left, yet before the new scene's boxes.
    stayed.push_back(stays[4]);
    // 29 stayed and 40 are new, 69 in all. This must be an ASSERT: with fewer than 29 registered,
    // the range taken below would run past the end.
    ASSERT_EQ(visibility.rendererCount(), stayed.size() + 40u);
    EXPECT_EQ(
        std::vector<const bd::SceneObject*>(registered.begin(), registered.begin() + std::ptrdiff_t(stayed.size())),
        stayed);

    for (int frame = 0; frame < 60; ++frame) {
        eye.transform().setRotation(bd::rotationFromEuler(0.0f, 30.0f * std::sin(0.1f * float(frame))));
        // Those left in the groups move out of them, or leave and come back.
        for (int k = 0; k < 3; ++k) {
            bd::SceneObject& o = *stays[std::size_t(random()) % stays.size()];
            // One of the three picks is switched off or on and two are moved, so stays[2] can come
            // back as well.
            if (k == 0)
                o.setActive(!o.activeSelf());
            else
                o.transform().setPosition(o.transform().position() + glm::vec3(unit(random), 0.0f, unit(random)));
        }
        std::vector<bd::Camera::Frustum> views;
        for (const bd::Camera* c : visibility.cameras())
            if (c->enabled()) views.push_back(c->frustum());
        ASSERT_EQ(views.size(), 1u);
        std::vector<const bd::SceneObject*> expectedTold;
        for (const bd::MeshRenderer* r : visibility.renderers())
            if (r->isVisible() && !seenByRule(*r, views)) expectedTold.push_back(&r->sceneObject());
        std::vector<bd::MeshRenderer*> inside, byRule;
        visibility.collectInside(views[0], inside);
        for (bd::MeshRenderer* r : visibility.renderers())
            if (seenByRule(*r, views)) byRule.push_back(r);
        ASSERT_EQ(inside, byRule) << "frame " << frame;
        log.told.clear();
        visibility.update();
        ASSERT_EQ(log.told, expectedTold) << "frame " << frame;
        // No reporter switches its object off in this test, so the pass leaves the list as it was
        // and it can be walked directly.
        for (const bd::MeshRenderer* r : visibility.renderers()) ASSERT_EQ(r->isVisible(), seenByRule(*r, views));
    }
}

TEST(VisibilityLifetimeTest, RenderersThatOutliveTheSystemMoveFreely) {
    // Declared outside the block, so the world and its renderer live on after the visibility
    // system is destroyed.
    bd::World world;
    bd::SceneObject* piece = nullptr;
    {
        bd::VisibilitySystem visibility;
        world.provide<bd::VisibilitySystem>(&visibility);
        piece = &world.createObject("piece");
        piece->addComponent<bd::MeshRenderer>();
        visibility.update();
        // Withdrawn before the system goes, so the world is not left with a pointer to a destroyed
        // object.
        world.provide<bd::VisibilitySystem>(nullptr);
    }
    piece->transform().setPosition({1, 2, 3});  // tells nobody
    // Switching off normally takes a renderer out of the system's list; here that system is gone
    // and must not be touched.
    piece->setActive(false);
    // There is no value to compare: getting this far without a crash is the result.
    SUCCEED();
}

TEST(ParticleRegistryTest, EffectsLeaveFromAnyPlaceAndTheOthersStay) {
    bd::VisibilitySystem visibility;
    bd::World world;
    world.provide<bd::VisibilitySystem>(&visibility);
    std::vector<bd::ParticleSystem*> effects;
    for (int i = 0; i < 4; ++i) effects.push_back(&world.createObject("fx").addComponent<bd::ParticleSystem>());
    effects[1]->sceneObject().setActive(false);
    // Unlike the renderers, effects do not keep their order: the last one fills the gap. Taking 1
    // out of 0, 1, 2, 3 leaves 0, 3, 2.
    EXPECT_EQ(visibility.particleSystems(), (std::vector<bd::ParticleSystem*>{effects[0], effects[3], effects[2]}));
    effects[0]->sceneObject().setActive(false);
    effects[1]->sceneObject().setActive(true);
    effects[3]->sceneObject().setActive(false);
    // Traced on from 0, 3, 2: without 0 it is 2, 3; effect 1 comes back at the end as 2, 3, 1; and
    // when 3 leaves, 1 takes its place.
    EXPECT_EQ(visibility.particleSystems(), (std::vector<bd::ParticleSystem*>{effects[2], effects[1]}));
}
