/*
 * Checks call order, equality of entries and changes made during a raise by letting callbacks
 * write names into one vector. Most tests subscribe fixture listeners, raise, and compare the
 * shared `calls` with an expected list, so a missing, extra or misplaced call shows up alike. The
 * last test builds its own notification with a float argument and records the values instead.
 */
#include "platform/core/notification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bd {
namespace {

using Calls = std::vector<std::string>;

struct Listener {
    Calls* calls;
    std::string name;
    void hit() { calls->push_back(name); }
    void other() { calls->push_back(name + ".other"); }
};

class CoreNotification : public ::testing::Test {
protected:
    Calls calls;
    Listener a{&calls, "A"}, b{&calls, "B"}, c{&calls, "C"};
    Notification<> notification;
};

TEST_F(CoreNotification, SubscribingTwiceCallsTwice) {
    notification.subscribe<&Listener::hit>(&a);
    notification.subscribe<&Listener::hit>(&a);
    notification.raise();
    EXPECT_EQ(calls, (Calls{"A", "A"}));
}

TEST_F(CoreNotification, UnsubscribeRemovesOnlyTheLastEqualEntry) {
    notification.subscribe<&Listener::hit>(&a);
    notification.subscribe<&Listener::hit>(&b);
    notification.subscribe<&Listener::hit>(&a);
    notification.unsubscribe<&Listener::hit>(&a);
    notification.raise();
    // Removing the first A would have left B, A.
    EXPECT_EQ(calls, (Calls{"A", "B"}));
}

TEST_F(CoreNotification, EntriesAreEqualOnlyWithSameObjectAndMethod) {
    notification.subscribe<&Listener::hit>(&a);
    notification.subscribe<&Listener::other>(&a);
    notification.subscribe<&Listener::hit>(&b);
    notification.unsubscribe<&Listener::hit>(&c);    // never subscribed
    notification.unsubscribe<&Listener::other>(&b);  // B is there, but with another method
    notification.raise();
    EXPECT_EQ(calls, (Calls{"A", "A.other", "B"}));

    // Now the pair of A and `hit` does match an entry, and it goes while A's `other` entry stays:
    // neither the object nor the method alone decides.
    calls.clear();
    notification.unsubscribe<&Listener::hit>(&a);
    notification.raise();
    EXPECT_EQ(calls, (Calls{"A.other", "B"}));
}

TEST_F(CoreNotification, RaiseCallsTheListAsItStoodWhenItBegan) {
    // The first callback subscribes C and unsubscribes B, which comes after it.
    struct Meddler {
        Notification<>* notification;
        Listener* joining;
        Listener* leaving;
        Calls* calls;
        // Limits the list changes to the first raise, so the second one runs over a settled list.
        bool done = false;
        void hit() {
            calls->push_back("M");
            if (done) return;
            done = true;
            notification->subscribe<&Listener::hit>(joining);
            notification->unsubscribe<&Listener::hit>(leaving);
        }
    } meddler{&notification, &c, &b, &calls};
    notification.subscribe<&Meddler::hit>(&meddler);
    notification.subscribe<&Listener::hit>(&b);

    // B is called although it has left the list by then, and C is not called although it has
    // joined. Both changes show in the second raise.
    notification.raise();
    EXPECT_EQ(calls, (Calls{"M", "B"}));

    calls.clear();
    notification.raise();
    EXPECT_EQ(calls, (Calls{"M", "C"}));
}

TEST_F(CoreNotification, PassesArgumentsAndDoesNothingWhenEmpty) {
    struct Scaled {
        std::vector<float> seen;
        void onScale(float s) { seen.push_back(s); }
    } scaled;
    Notification<float> onScale;
    onScale.raise(1.0f);  // nobody listens yet
    onScale.subscribe<&Scaled::onScale>(&scaled);
    onScale.raise(0.25f);
    onScale.unsubscribe<&Scaled::onScale>(&scaled);
    // Must leave no trace: of 1.0, 0.25 and 2.0 just the middle value was raised while the
    // listener was subscribed.
    onScale.raise(2.0f);
    EXPECT_EQ(scaled.seen, (std::vector<float>{0.25f}));
    EXPECT_TRUE(onScale.empty());
}

}  // namespace
}  // namespace bd
