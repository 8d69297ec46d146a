// A clip reader thread with a database of recorded times of day: a frame the database knows gets
// the time as its default timecode and as a time packet among its ancillary packets, written
// into a new block (the reader's own block, here smaller than a whole one, stays as it was).

#include "PlaybackTestSupport.h"

#include "decode/captions/AncData.h"
#include "library/FrameToIrigDB.h"
#include "playback/PlaybackCodes.h"
#include "playback/TessarayReaderThread.h"
#include "playback/TessaraySinglePlaybackClip.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// A frame-to-IRIG database at `path` that knows clip frame 2 only.
void writeOneRecordedTime(const std::string& path)
{
    ensureQtApplication();
    const auto irigDb = FrameToIrigDB::create();
    ASSERT_TRUE(irigDb->open(path, FrameToIrigDB::kWrite));
    ASSERT_TRUE(irigDb->insert(2, 0, TessarayTimecode(26, 352, 13, 45, 10, 120, 2, false)));
}

// A caption packet of 2 data bytes on line 9, then a time packet of 01:02:03.004 on day 5, in a
// block exactly as long as the two.
FrameBufferMetadata captionAndOldTime()
{
    constexpr int32_t kBytes = 7 + kTimePacketBytes;
    std::shared_ptr<uint8_t[]> block(new uint8_t[kBytes]{kCaptionDid, kCaptionSdid, 0, 9, 2, 0xAB, 0xCD});
    AncData anc;
    anc.buffer = block.get();
    anc.capacity = kBytes;
    anc.lineNumber = 9;
    anc.length = 7;
    FrameBufferMetadata metadata;
    metadata.ancillaryLength = uint64_t(anc.setTimePacket(7, 1, 2, 3, 4, 5));
    metadata.ancillaryData = std::move(block);
    return metadata;
}


} // namespace

TEST(ClipReaderThread, AKnownFrameCarriesItsRecordedTimeAsDefaultTimecodeAndTimePacket)
{
    TempFolder folder;
    const std::string irigDb = folder / "counting.db";
    writeOneRecordedTime(irigDb);
    if (::testing::Test::HasFatalFailure())
        return;
    for (const bool withPackets : {false, true}) {
        SCOPED_TRACE(withPackets ? "caption and old time packet" : "no ancillary data");
        auto reader = std::make_shared<CountingReader>(4, 100);
        if (withPackets)
            reader->ancillary = captionAndOldTime();
        TessaraySinglePlaybackClip clip(nullptr, "counting.mov");
        ASSERT_TRUE(clip.open(-1, nullptr, reader));
        TessarayClipReaderThread thread(&clip, reader, irigDb);
        ASSERT_EQ(thread.start(nullptr, "Reader Thread"), TSY_OK);
        auto unknown = std::make_shared<TessarayPlaybackFrame>(0, 101);
        auto known = std::make_shared<TessarayPlaybackFrame>(0, 102);
        thread.queueRead(1, unknown, false, false);
        thread.queueRead(2, known, false, false);
        TessarayMessage behindTheReads(MsgNoop, uint32_t(0), kPlaybackWorkPriority);
        ASSERT_EQ(thread.send(behindTheReads), TSY_OK);

        EXPECT_EQ(unknown->timecodeKey(), TimecodeSourcePlayback);
        EXPECT_EQ(unknown->encodedBuffer()->metadata().ancillaryLength, reader->ancillary.ancillaryLength);

        EXPECT_EQ(known->timecodeKey(), TimecodeSourceIrigClip);
        EXPECT_EQ(known->timeOfDayKey(), TimecodeSourceIrigClip);
        EXPECT_EQ(known->getTimecode().milliseconds, 120);
        EXPECT_EQ(known->getTimecode(TimecodeSourcePlayback).toFrames(), 102u);
        const FrameBufferMetadata& stamped = known->encodedBuffer()->metadata();
        const auto length = int32_t(stamped.ancillaryLength);
        EXPECT_EQ(length, withPackets ? 7 + kTimePacketBytes : kTimePacketBytes) << "replaced, never added twice";
        const AncTime time = readTimePacket(stamped.ancillaryData.get(), length);
        EXPECT_EQ(time.hours, 13);
        EXPECT_EQ(time.minutes, 45);
        EXPECT_EQ(time.seconds, 10);
        EXPECT_EQ(time.milliseconds, 120);
        EXPECT_EQ(time.dayOfYear, 352);
        if (withPackets) {
            EXPECT_EQ(stamped.ancillaryData.get()[5], 0xAB) << "the caption packet stays in front";
            const AncTime old = readTimePacket(reader->ancillary.ancillaryData.get(), 7 + kTimePacketBytes);
            EXPECT_EQ(old.hours, 1) << "the reader's block is not edited";
        }
    }
}
