/*
 * Loads scenes into a world, builds and destroys objects, and compares the exact sequence of
 * component hooks with the expected one. The fixture registers two scene builders whose components
 * write into one shared log; a test requests a load, carries it out by hand or through a whole
 * frame, then takes the log and starts the next step with an empty one. Listeners, copied
 * templates and a facility swept at teardown write into that same log, so their place among the
 * hooks is checked along with the hooks themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "recording_component.h"
#include "run_frame.h"

namespace bd {
namespace {

using Calls = std::vector<std::string>;
using test::RecordingComponent;

// Listens to scene loads while its object is active.
class Keeper : public RecordingComponent {
public:
    using RecordingComponent::RecordingComponent;
    // Subscribing here and unsubscribing in onDeactivated pairs the two calls around each active
    // spell, so a switched-off keeper hears no load. The base call comes first to keep "activated"
    // in the log.
    void onActivated() override {
        RecordingComponent::onActivated();
        world().sceneLoaded.subscribe<&Keeper::sceneLoaded>(this);
    }
    void onDeactivated() override {
        RecordingComponent::onDeactivated();
        world().sceneLoaded.unsubscribe<&Keeper::sceneLoaded>(this);
    }
    void sceneLoaded(const std::string& name) { note("sceneLoaded " + name); }
};

class CoreSceneLoading : public ::testing::Test {
protected:
    // The builders are only registered here; they run when a load is carried out. The log history
    // is shared beyond this fixture, so it is emptied before each test.
    void SetUp() override {
        Log::clearHistory();
        world.scenes().add("first", [this](World& w) {
            SceneObject& keeper = w.createObject("keeper");
            keeper.addComponent<Keeper>(log, "k");
            // Only the root is marked to survive. Its child below carries no mark of its own and
            // must live on through its parent.
            keeper.dontDestroyOnLoad();
            w.createObject("keeperChild", &keeper).addComponent<RecordingComponent>(log, "kc");
            SceneObject& a = w.createObject("a");
            a.addComponent<RecordingComponent>(log, "a");
            w.createObject("a1", &a).addComponent<RecordingComponent>(log, "a1");
            w.createObject("napper").addComponent<RecordingComponent>(log, "n");
            SceneObject& sleeper = w.createObject("sleeper");
            sleeper.addComponent<RecordingComponent>(log, "s");
            // Switched off while the scene is still being built, so the sleeper never comes to
            // life: even its created hook stays out of the expected log.
            sleeper.setActive(false);
        });
        world.scenes().add("second",
                           [this](World& w) { w.createObject("b").addComponent<RecordingComponent>(log, "b"); });
    }
    Calls take() { return std::exchange(log, {}); }
    // Counts instead of stopping at the first match, so a load announced twice fails too. An
    // event's text is an index, which must be read through the queue that holds the event.
    int sceneLoadedEvents(const std::string& name) {
        int count = 0;
        for (const FrameEvent& e : world.events())
            if (e.kind == eventKind(EngineEvent::sceneLoaded) && world.events().text(e.text) == name) ++count;
        return count;
    }

    // Declared before the world, and so destroyed after it: components hold a reference to this
    // log and may still write to it while the world goes down.
    Calls log;
    World world;
};

TEST_F(CoreSceneLoading, LoadIsCarriedOutAtTheStartOfTheNextFrame) {
    world.loadScene("first");
    EXPECT_TRUE(world.loadPending());
    // Searches inactive objects as well, so a null result means the builder has not run, not
    // merely that the object is switched off.
    EXPECT_EQ(world.findIncludingInactive("a"), nullptr);
    EXPECT_TRUE(log.empty());

    test::runFrame(world);
    EXPECT_FALSE(world.loadPending());
    EXPECT_NE(world.find("a"), nullptr);
    EXPECT_EQ(world.sceneName(), "first");
    // A request is used up once carried out: a second call reports false and the load count stays
    // at 1.
    EXPECT_FALSE(world.carryOutPendingLoad());
    EXPECT_EQ(world.loadCount(), 1);
}

TEST_F(CoreSceneLoading, ReplacesEverythingButSurvivorsThenAnnounces) {
    world.loadScene("first");
    // Carried out directly instead of through a frame, which keeps start, update and late hooks
    // out of the log.
    world.carryOutPendingLoad();
    EXPECT_EQ(take(), (Calls{"k.created", "k.activated", "kc.created", "kc.activated", "a.created", "a.activated",
                             "a1.created", "a1.activated", "n.created", "n.activated", "k.sceneLoaded first"}));
    EXPECT_EQ(sceneLoadedEvents("first"), 1);
    // This logs "n.deactivated", which the next take() throws away; the load that follows must not
    // deactivate the napper a second time.
    world.find("napper")->setActive(false);
    take();
    world.events().clear();

    world.loadScene("second");
    world.carryOutPendingLoad();
    // The inactive napper is only destroyed; the never-activated sleeper gets nothing.
    EXPECT_EQ(take(), (Calls{"a.deactivated", "a1.deactivated", "a.destroyed", "a1.destroyed", "n.destroyed",
                             "b.created", "b.activated", "k.sceneLoaded second"}));
    EXPECT_EQ(sceneLoadedEvents("second"), 1);
    EXPECT_EQ(world.sceneName(), "second");
    EXPECT_EQ(world.loadCount(), 2);
    for (const char* gone : {"a", "a1", "napper", "sleeper"})
        EXPECT_EQ(world.findIncludingInactive(gone), nullptr) << gone;
    ASSERT_NE(world.find("keeper"), nullptr);
    EXPECT_EQ(world.find("keeper")->findChild("keeperChild"), world.find("keeperChild"));
    EXPECT_NE(world.find("keeperChild"), nullptr);
    // The three are keeper, keeperChild and the new scene's b.
    EXPECT_EQ(world.objectCount(), 3u);
}

TEST_F(CoreSceneLoading, UnknownSceneLogsAnErrorAndLoadsNothing) {
    world.loadScene("first");
    world.carryOutPendingLoad();
    take();
    world.events().clear();

    world.loadScene("nowhere");
    // The error comes from the request itself, before any frame runs. The assertion stops the test
    // here if the history is empty, since back() needs an entry.
    ASSERT_FALSE(Log::history().empty());
    EXPECT_TRUE(Log::history().back().error);
    EXPECT_NE(Log::history().back().text.find("nowhere"), std::string::npos) << Log::history().back().text;
    EXPECT_FALSE(world.loadPending());
    test::runFrame(world);
    EXPECT_EQ(world.sceneName(), "first");
    EXPECT_EQ(world.loadCount(), 1);
    EXPECT_NE(world.find("a"), nullptr);
    EXPECT_EQ(sceneLoadedEvents("nowhere"), 0);
}

// A template's root holds a reference to its child's component and back.
class Part;
class Holder : public RecordingComponent {
public:
    using RecordingComponent::RecordingComponent;
    void onCreated() override;
    Part* partRef = nullptr;
    // Noted during the hook because the references are set by the end of the build in any case; a
    // check made afterwards could not tell whether the hook saw them.
    bool wiredWhenCreated = false;
};
class Part : public RecordingComponent {
public:
    using RecordingComponent::RecordingComponent;
    void onCreated() override {
        RecordingComponent::onCreated();
        wiredWhenCreated = holderRef != nullptr;
    }
    Holder* holderRef = nullptr;
    bool wiredWhenCreated = false;
};
// Defined after Part because it reads a member of Part, which is only forward declared where
// Holder is. The null check on partRef comes first, so an unwired holder records false.
void Holder::onCreated() {
    RecordingComponent::onCreated();
    wiredWhenCreated = partRef && partRef->holderRef == this;
}

// Each copy runs the builder anew, so its two references point within that copy. The builder never
// sets the layer; the copies get 14 from the template. The log is captured by reference and must
// outlive the template.
ObjectTemplate makeTemplate(Calls& log) {
    return {"stick", 14, [&log](World& w) -> SceneObject& {
                SceneObject& root = w.createObject("stick");
                auto& holder = root.addComponent<Holder>(log, "holder");
                auto& part = w.createObject("fuse", &root).addComponent<Part>(log, "part");
                // Both components already exist when the links are set, so created hooks run from
                // inside addComponent would find them null. They have to wait until the builder
                // has returned.
                holder.partRef = &part;
                part.holderRef = &holder;
                return root;
            }};
}

TEST_F(CoreSceneLoading, TemplateCopiesAreWiredBeforeTheirCreatedHooks) {
    const ObjectTemplate stick = makeTemplate(log);
    SceneObject& parent = world.createObject("parent");
    // Keeps the first copy, a child of this parent, alive through the load below; otherwise the
    // reference to it would dangle in the final loop.
    parent.dontDestroyOnLoad();
    SceneObject& first = world.instantiate(stick, &parent);
    SceneObject* second = nullptr;
    world.scenes().add("withCopy", [&](World& w) { second = &w.instantiate(stick); });
    world.loadScene("withCopy");
    world.carryOutPendingLoad();

    ASSERT_NE(second, nullptr);
    EXPECT_NE(&first, second);
    for (SceneObject* copy : {&first, second}) {
        auto* holder = copy->getComponent<Holder>();
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(holder->wiredWhenCreated);
        EXPECT_TRUE(holder->partRef->wiredWhenCreated);
        EXPECT_EQ(copy->layer(), 14);
    }
}

TEST_F(CoreSceneLoading, CopyMadeInACreatedHookComesToLifeBeforeTheNextSceneObject) {
    // Like a pool that fills itself when created: its copies live before the rest of the scene.
    const ObjectTemplate copyTemplate{"copy", 9, [this](World& w) -> SceneObject& {
                                          SceneObject& copy = w.createObject("copy");
                                          copy.addComponent<RecordingComponent>(log, "copy");
                                          return copy;
                                      }};
    world.scenes().add("pooled", [&](World& w) {
        auto& pool = w.createObject("pool").addComponent<RecordingComponent>(log, "pool");
        // Set after addComponent yet still in time for "created", because hooks wait until the
        // scene is built. The name check matters: react runs after every hook, and each one would
        // otherwise make another copy.
        pool.react = [&](std::string_view hook) {
            if (hook == "created") w.instantiate(copyTemplate).setActive(false);
        };
        w.createObject("after").addComponent<RecordingComponent>(log, "after");
    });
    world.loadScene("pooled");
    world.carryOutPendingLoad();
    // The copy runs through created, activated and deactivated inside the pool's created hook,
    // hence before the pool's own activation.
    EXPECT_EQ(take(), (Calls{"pool.created", "copy.created", "copy.activated", "copy.deactivated", "pool.activated",
                             "after.created", "after.activated"}));
}

TEST_F(CoreSceneLoading, DestroyWaitsForTheDestroyPhase) {
    SceneObject& parent = world.createObject("parent");
    SceneObject& doomed = world.createObject("doomed", &parent);
    auto& d = doomed.addComponent<RecordingComponent>(log, "d");
    world.createObject("doomedChild", &doomed).addComponent<RecordingComponent>(log, "dc");
    SceneObject& other = world.createObject("other");
    other.addComponent<RecordingComponent>(log, "o");
    d.react = [&](std::string_view hook) {
        // Asks for another destroy while the destroy phase is already running; the same
        // runDestroys() call must still carry it out.
        if (hook == "destroyed") world.destroy(other);
    };
    take();
    const std::size_t before = world.objectCount();

    world.destroy(doomed);
    // Asking twice must change nothing: the expected log holds one deactivated and one destroyed
    // for d.
    world.destroy(doomed);
    EXPECT_TRUE(doomed.destroyPending());
    EXPECT_EQ(world.find("doomed"), &doomed);
    // The phases are called one by one to look at the world before the destroys. Until then the
    // doomed object is still found and gets its start, update and late hooks like the others.
    world.runStartAndUpdate();
    world.runRoutinesAndDelayedCalls();
    world.runLateUpdate();
    EXPECT_EQ(take(), (Calls{"d.start", "dc.start", "o.start", "d.update", "dc.update", "o.update", "d.late", "dc.late",
                             "o.late"}));

    world.runDestroys();
    EXPECT_EQ(take(), (Calls{"d.deactivated", "dc.deactivated", "d.destroyed", "dc.destroyed", "o.deactivated",
                             "o.destroyed"}));
    EXPECT_EQ(world.findIncludingInactive("doomed"), nullptr);
    EXPECT_EQ(world.findIncludingInactive("doomedChild"), nullptr);
    EXPECT_EQ(world.findIncludingInactive("other"), nullptr);
    EXPECT_TRUE(parent.children().empty());
    // The three gone are doomed, doomedChild and other.
    EXPECT_EQ(world.objectCount(), before - 3);
}

// Stands for a facility that keeps a record per component: told of each leaving, swept once.
class SweptFacility final : public TeardownSweep {
public:
    explicit SweptFacility(Calls& log) : log_(log) {}
    void sweepAfterTeardown() override { log_.push_back("swept"); }

private:
    Calls& log_;
};

// Leaves the facility when switched off, as a renderer leaves the visibility system, and
// writes down when its memory goes.
class FacilityMember : public RecordingComponent {
public:
    FacilityMember(Calls& log, std::string tag, SweptFacility& facility)
        : RecordingComponent(log, std::move(tag)), log_(log), facility_(facility) {}
    // Logging from the destructor shows when memory goes, as distinct from the destroyed hook. The
    // tag is still readable because the base part is destroyed after this body.
    ~FacilityMember() override { log_.push_back(tag() + ".freed"); }
    void onDeactivated() override {
        RecordingComponent::onDeactivated();
        // Each member asks for the sweep of the same facility. In the scene change below a and a1
        // both ask, yet "swept" appears once.
        if (world().tearingDown()) world().sweepAfterTeardown(facility_);
    }

private:
    Calls& log_;
    SweptFacility& facility_;
};

TEST_F(CoreSceneLoading, AFacilityIsSweptOnceAfterTheLastHookOfATeardownAndBeforeAnyMemoryGoes) {
    SweptFacility facility(log);
    world.scenes().add("members", [&](World& w) {
        SceneObject& a = w.createObject("a");
        a.addComponent<FacilityMember>(log, "a", facility);
        w.createObject("a1", &a).addComponent<FacilityMember>(log, "a1", facility);
        w.createObject("b").addComponent<FacilityMember>(log, "b", facility);
    });
    world.loadScene("members");
    world.carryOutPendingLoad();
    take();

    // A destroy during play is no teardown: one object after another, nothing swept.
    world.destroy(*world.find("b"));
    // With no teardown under way b asks for no sweep, and its memory goes within this call.
    world.runDestroys();
    EXPECT_EQ(take(), (Calls{"b.deactivated", "b.destroyed", "b.freed"}));

    world.loadScene("second");
    world.carryOutPendingLoad();
    // The sweep falls between a1.destroyed, the last hook of the old scene, and a.freed, so the
    // facility can still reach its members' memory. The new scene is built only after that.
    EXPECT_EQ(take(), (Calls{"a.deactivated", "a1.deactivated", "a.destroyed", "a1.destroyed", "swept", "a.freed",
                             "a1.freed", "b.created", "b.activated"}));
    EXPECT_FALSE(world.tearingDown());
    EXPECT_EQ(world.findIncludingInactive("a1"), nullptr);
    // This is the second scene's b; the one from "members" was destroyed above.
    ASSERT_NE(world.find("b"), nullptr);
    EXPECT_EQ(world.objectCount(), 1u);
}

}  // namespace
}  // namespace bd
