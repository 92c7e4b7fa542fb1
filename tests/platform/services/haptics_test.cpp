/*
 * Checks that each haptic request is kept in a list, traced into FrameEvents and passed to a
 * device callback, in the order of the calls. Trace and device are both optional. A request made
 * before setDevice is not played back to the device later.
 */
#include "platform/services/haptics.h"

#include <gtest/gtest.h>

#include "platform/app/trace_event_json.h"
#include "platform/core/frame_events.h"

namespace bd {
namespace {

TEST(HapticsTest, RequestsAreKeptTracedAndForwardedInOrder) {
    FrameEvents events;
    Haptics haptics(&events);
    haptics.play(HapticKind::soft);  // before a device exists: kept and traced only
    std::vector<HapticKind> played;
    haptics.setDevice([&played](HapticKind kind) { played.push_back(kind); });
    haptics.play(HapticKind::win);
    haptics.play(HapticKind::soft);
    haptics.play(HapticKind::lose);
    haptics.play(HapticKind::medium);

    const std::vector<HapticKind> expected = {HapticKind::soft, HapticKind::win, HapticKind::soft, HapticKind::lose,
                                              HapticKind::medium};
    EXPECT_EQ(haptics.requests(), expected);
    // The first soft came before setDevice, so the device sees four of the five requests.
    EXPECT_EQ(played, std::vector<HapticKind>(expected.begin() + 1, expected.end()));
    const char* names[] = {"soft", "win", "soft", "lose", "medium"};
    ASSERT_EQ(events.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(traceEventJson(events, events[i], nullptr),
                  (nlohmann::ordered_json{{"type", "haptic"}, {"kind", names[i]}}));
}

TEST(HapticsTest, WorksWithoutTraceOrDevice) {
    Haptics haptics;
    haptics.play(HapticKind::medium);
    // With neither trace nor device, the request is still kept.
    EXPECT_EQ(haptics.requests(), std::vector<HapticKind>{HapticKind::medium});
}

}  // namespace
}  // namespace bd
