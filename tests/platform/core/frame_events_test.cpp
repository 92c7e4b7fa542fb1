// The frame's queue: events keep their order and their texts (any bytes), and taking them
// leaves the queue empty for what comes next while the taken ones still read the same.
#include "platform/core/frame_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bd {
namespace {

TEST(FrameEvents, TakingMovesTheFrameOutWithItsTextsAndLeavesTheQueueEmpty) {
    FrameEvents queue;
    const std::string bytes("a\0\xff", 3);
    queue.push({.kind = eventKind(EngineEvent::saved), .first = 4, .text = queue.keep("coinsNumber")});
    queue.push({.kind = firstGameEvent + 2, .text = queue.keep(bytes), .otherText = queue.keep("")});
    queue.push({.kind = eventKind(EngineEvent::log), .flag = true, .text = queue.keep("second")});

    FrameEvents frame;
    frame.push({.kind = firstGameEvent, .text = frame.keep("stale")});  // a previous frame's, dropped
    queue.takeInto(frame);
    EXPECT_TRUE(queue.empty());
    ASSERT_EQ(frame.size(), 3u);
    std::vector<int> kinds;
    for (const FrameEvent& e : frame) kinds.push_back(e.kind);
    EXPECT_EQ(kinds,
              (std::vector<int>{eventKind(EngineEvent::saved), firstGameEvent + 2, eventKind(EngineEvent::log)}));
    EXPECT_EQ(frame[0].first, 4);
    EXPECT_EQ(frame.text(frame[0].text), "coinsNumber");
    EXPECT_EQ(frame.text(frame[1].text), bytes);
    EXPECT_EQ(frame.text(frame[1].otherText), "");
    EXPECT_EQ(frame.text(frame[2].text), "second");
    EXPECT_EQ(frame.text(FrameEvent::noText), "");
    EXPECT_EQ(frame.text(99), "") << "an index from no queue reads as no text";

    // The next frame's texts start afresh: an index of the last frame names nothing.
    queue.push({.kind = eventKind(EngineEvent::sceneLoaded), .text = queue.keep("gameScene")});
    EXPECT_EQ(queue[0].text, 0);
    EXPECT_EQ(queue.text(queue[0].text), "gameScene");
    EXPECT_EQ(queue.text(2), "");
}

}  // namespace
}  // namespace bd
