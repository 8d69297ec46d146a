// The stereo a monitor audio engine's device plays: the first two channels take the queued
// frames, everything else and whatever the queue lacks is silence, and the queue stays short.
#include "system/StereoQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(StereoQueue, TheQueuePlaysOnTheFirstPairAndSilenceElsewhere)
{
    StereoQueue queue;
    const std::vector<int16_t> stereo{1, -1, 2, -2, 3, -3};
    queue.add(stereo.data(), 3);
    // A four-channel device asking for two frames, then for two more.
    std::vector<int16_t> output(8, 99);
    queue.fill(output.data(), 2, 4);
    EXPECT_EQ(output, (std::vector<int16_t>{1, -1, 0, 0, 2, -2, 0, 0}));
    queue.fill(output.data(), 2, 4);
    EXPECT_EQ(output, (std::vector<int16_t>{3, -3, 0, 0, 0, 0, 0, 0})) << "a dry queue plays silence";
    EXPECT_EQ(queue.queuedFrames(), 0u);
}

TEST(StereoQueue, AFullQueueIsEmptiedBeforeMoreIsAdded)
{
    StereoQueue queue;
    const std::vector<int16_t> block(2 * StereoQueue::kMaxFrames, 7);
    queue.add(block.data(), StereoQueue::kMaxFrames);
    EXPECT_EQ(queue.queuedFrames(), StereoQueue::kMaxFrames);
    const std::vector<int16_t> late{5, 6};
    queue.add(late.data(), 1);
    ASSERT_EQ(queue.queuedFrames(), 1u);
    std::vector<int16_t> output(2);
    queue.fill(output.data(), 1, 2);
    EXPECT_EQ(output, (std::vector<int16_t>{5, 6}));
}

} // namespace
