// Frames: timecodes by source, reset, playback frame ids and sharing of buffers.

#include "buffers/TessarayPlaybackFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "BufferTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The block of 64 bytes matches 8 lines of 8 bytes. Freeing it is recorded by the allocator the
// test passes in.
std::shared_ptr<TessarayVideoFrameBuffer> ownedVideo(const std::shared_ptr<TrackingAllocator>& allocator)
{
    return std::make_shared<TessarayVideoFrameBuffer>(allocator->alloc(64), 8, 8, nullptr, true, allocator);
}

// 2 * 8 * 4 = 64 bytes, the length of the block.
std::shared_ptr<TessarayAudioFrameBuffer> ownedAudio(const std::shared_ptr<TrackingAllocator>& allocator)
{
    return std::make_shared<TessarayAudioFrameBuffer>(allocator->alloc(64), 2, 8, 4, nullptr, 0, true, allocator);
}

} // namespace

// The defaults a new frame starts from; the reset test below expects most of them again after use.
TEST(Frame, MadeEmpty)
{
    TessarayFrame frame(42);
    EXPECT_EQ(frame.frameId(), 42u);
    EXPECT_EQ(frame.videoBuffer(), nullptr);
    EXPECT_EQ(frame.encodedBuffer(), nullptr);
    EXPECT_EQ(frame.audioBuffer(), nullptr);
    EXPECT_EQ(frame.timecodeKey(), TimecodeSourceSdi);
    EXPECT_EQ(frame.timeOfDayKey(), 0);
    EXPECT_TRUE(frame.timecodes().empty());
    EXPECT_TRUE(frame.values().empty());
    EXPECT_FALSE(frame.audioMuted());
    EXPECT_EQ(frame.fieldSelect(), 0);
    EXPECT_FALSE(frame.traceTiming());
    EXPECT_TRUE(frame.thumbnail().isNull());
}

TEST(Frame, TimecodesBySource)
{
    TessarayFrame frame(1);
    // No rs422 timecode: 00:00:00:00 at base 30, not drop frame.
    const TessarayTimecode missing = frame.getTimecode(TimecodeSourceRs422);
    EXPECT_EQ(missing.toString(), "00:00:00:00");
    EXPECT_EQ(missing.tcBase, 30);
    EXPECT_FALSE(missing.dropFrame);

    frame.setTimecode(TimecodeSourceSdi, TessarayTimecode(1, 2, 3, 4, false, 25));
    // A second timecode for the same source replaces the first. The read without an argument finds
    // it because a new frame's key is TimecodeSourceSdi.
    frame.setTimecode(TimecodeSourceSdi, TessarayTimecode(5, 6, 7, 8, false, 25));
    EXPECT_EQ(frame.getTimecode().toString(), "05:06:07:08");
    frame.setTimecode(TimecodeSourcePlayback, TessarayTimecode(9, 0, 0, 0, false, 25));
    // Storing a playback timecode does not select it; getTimecode() without an argument follows
    // this key.
    frame.setTimecodeKey(TimecodeSourcePlayback);
    EXPECT_EQ(frame.getTimecode().hours, 9);

    // Timecodes and key can also be given at construction. The size is 2 although three were set,
    // as the two for TimecodeSourceSdi share one entry.
    const TessarayFrame made(2, nullptr, nullptr, frame.timecodes(), TimecodeSourcePlayback);
    EXPECT_EQ(made.getTimecode().hours, 9);
    EXPECT_EQ(made.timecodes().size(), 2u);
}

TEST(Frame, ResetKeepsTheEncodedBuffer)
{
    auto allocator = std::make_shared<TrackingAllocator>();
    TessarayFrame frame(7, ownedVideo(allocator), ownedAudio(allocator));
    // Comes from the same allocator as the other two, so the count of frees after reset() tells
    // them apart: three blocks taken, two returned, one still held by the frame.
    frame.setEncodedBuffer(ownedVideo(allocator));
    frame.setTimecode(TimecodeSourceGen, TessarayTimecode());
    frame.setTimeOfDayKey(TimecodeSourceIrigSystime);
    frame.setAudioMuted(true);
    frame.setFieldSelect(2);
    frame.textLines()[1] = "clip";
    frame.setTraceTiming(true);
    frame.values().push_back(5);
    frame.setUserBits(0x1234);

    frame.reset();
    EXPECT_EQ(allocator->freeOrder().size(), 2u); // video and audio went back
    EXPECT_NE(frame.encodedBuffer(), nullptr);
    EXPECT_EQ(frame.frameId(), 0u);
    EXPECT_TRUE(frame.timecodes().empty());
    EXPECT_EQ(frame.timecodeKey(), TimecodeSourceSdi);
    EXPECT_EQ(frame.timeOfDayKey(), 0);
    EXPECT_FALSE(frame.audioMuted());
    EXPECT_EQ(frame.fieldSelect(), 0);
    EXPECT_TRUE(frame.textLines().empty());
    EXPECT_FALSE(frame.traceTiming());
    // The values and the user bits outlive reset() along with the encoded buffer, so code that
    // reuses a frame has to clear or overwrite them itself.
    EXPECT_EQ(frame.values().size(), 1u);
    EXPECT_EQ(frame.userBits(), 0x1234u);
}

TEST(Frame, CopiesShareBuffers)
{
    // Lives outside the inner block, so the frees can still be counted once both frames are gone.
    auto allocator = std::make_shared<TrackingAllocator>();
    {
        TessarayFrame frame(3, ownedVideo(allocator), ownedAudio(allocator));
        TessarayFrame copy(0);
        copy = frame;
        EXPECT_EQ(copy.frameId(), 3u);
        EXPECT_EQ(copy.videoBuffer(), frame.videoBuffer());
        EXPECT_EQ(frame.videoBuffer().use_count(), 3); // two frames and the temporary
        // The copy still holds the picture, so letting go of it here frees nothing.
        frame.setVideoBuffer(nullptr);
        EXPECT_TRUE(allocator->freeOrder().empty());
    }
    // One picture and one audio block, each freed once although two frames shared them.
    EXPECT_EQ(allocator->freeOrder().size(), 2u);
    EXPECT_EQ(allocator->badFreeCount(), 0u);
}

// The clip index fills the upper 32 bits of the id and the frame number the lower 32: clip 3,
// frame 10 gives 3 * 4294967296 + 10 = 12884901898.
TEST(PlaybackFrame, IdHoldsClipAndFrameNumber)
{
    TessarayPlaybackFrame frame(3, 10);
    EXPECT_EQ(frame.frameId(), (uint64_t(3) << 32) + 10);
    EXPECT_EQ(frame.frameNumber(), 10u);
    // Replaces the upper half and leaves frame number 10 in the lower one.
    frame.setClipIndex(4);
    EXPECT_EQ(frame.frameId(), (uint64_t(4) << 32) + 10);
    // The largest clip and frame number together set all 64 bits. The clip index has to be widened
    // before the shift, or its bits would be lost.
    TessarayPlaybackFrame last(0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_EQ(last.frameId(), UINT64_MAX);
}

TEST(PlaybackFrame, StateAndDiscardMark)
{
    TessarayPlaybackFrame frame(0, 0);
    EXPECT_EQ(frame.state(), PlaybackFrameState::Free);
    EXPECT_FALSE(frame.isDiscarded());
    const struct {
        int32_t state;
        bool reading, decoding;
    } rows[] = {{0, false, false}, {1, true, false}, {2, false, false}, {3, false, true}, {4, false, false}};
    // The state is set as a plain number. 1 alone counts as reading and 3 alone as decoding; 0, 2
    // and 4 are neither.
    for (const auto& row : rows) {
        frame.setState(row.state);
        EXPECT_EQ(frame.isReading(), row.reading) << row.state;
        EXPECT_EQ(frame.isDecoding(), row.decoding) << row.state;
    }
    // Set while the frame is in state 4, where the rows above left it. The mark stays until
    // clearDiscard() takes it off.
    frame.markDiscard();
    EXPECT_TRUE(frame.isDiscarded());
    frame.clearDiscard();
    EXPECT_FALSE(frame.isDiscarded());
}
