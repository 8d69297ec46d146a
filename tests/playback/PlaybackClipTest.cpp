// A playback clip over an in-memory reader whose frames say their own number: the positions it
// plays at each speed, direction and play mode, bad frames from failed reads and decodes, and
// cancel, flush, rebuild and deactivation while frames are being read, decoded or are ready.

#include "PlaybackTestSupport.h"

#include "playback/TessaraySinglePlaybackClip.h"
#include "utils/FrameGeometry.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// The number is also the timecode in frames: 100 / 25 is 4 seconds. A frame's index in the reader
// is its number minus kFirst, so holdAt(3) and failingReads = {4} below mean frames 103 and 104.
constexpr uint32_t kFirst = 100; // 00:00:04:00 at 25 fps
constexpr uint32_t kClipFrames = 10;

// An activated clip together with its reader, which stays reachable so that a test can make reads
// fail or hold them. The constructor uses EXPECT because the ASSERT macros return from the
// function, which a constructor does not allow.
struct Player {
    explicit Player(TessarayCodec codec = TsyCodec::Uncompressed)
        : reader(std::make_shared<CountingReader>(kClipFrames, kFirst, codec)), clip(nullptr, "counting.mov")
    {
        EXPECT_TRUE(clip.open(-1, nullptr, reader));
        EXPECT_TRUE(clip.activate(pictureAllocator()));
    }
    std::shared_ptr<CountingReader> reader;
    TessaraySinglePlaybackClip clip;
};

// The picture the decoder thread made says which frame it is, on its first and last line.
void expectPictureOf(const Delivered& delivered)
{
    // The cast gives null for no buffer or one of another type. ASSERT_TRUE then leaves only this
    // helper, so the calling test goes on with its next frame.
    const auto picture = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(delivered.frame.videoBuffer());
    ASSERT_TRUE(picture);
    // The reader's index as one byte: frame 103 carries 3.
    const uint8_t index = uint8_t(delivered.number - kFirst);
    EXPECT_EQ(picture->data()[0], index);
    // The eighth byte of the last line, found through the pitch and not the width. Together with
    // the first byte it shows a picture that was filled only in part or still holds another frame.
    EXPECT_EQ(picture->data()[size_t(picture->pitch()) * (picture->lines() - 1) + 7], index);
    EXPECT_EQ(delivered.frame.getTimecode().toFrames(), delivered.number);
}

// The numbers after the name are speed, direction, play mode, start frame and the most frames to
// take. Where 20 are asked for, the list ends earlier because the queue runs out at the clip's
// edge. Looping keeps the step over the edge: at speed 3, 109 + 3 = 112 lies past the ten frames
// and becomes 102. Ping-pong shows the turning frame 109 once. Half speed delivers a frame twice.
// Pre-roll counts on below 100, to 98 and 96, where other modes stop.
const std::vector<PlayCase> kQueueCases = {
    {"Normal", 1, 1, 0, 100, 20, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109}},
    {"HalfSpeed", 0.5f, 1, 0, 100, 5, {100, 100, 101, 101, 102}},
    {"Speed3", 3, 1, 0, 100, 20, {100, 103, 106, 109}},
    {"Reverse3", 3, -1, 0, 109, 20, {109, 106, 103, 100}},
    {"ReverseFromInside", 1, -1, 0, 102, 20, {102, 101, 100}},
    {"Loop", 1, 1, kPlayModeLoop, 107, 6, {107, 108, 109, 100, 101, 102}},
    {"LoopSpeed3", 3, 1, kPlayModeLoop, 100, 6, {100, 103, 106, 109, 102, 105}},
    {"LoopReverse", 1, -1, kPlayModeLoop, 102, 5, {102, 101, 109, 108, 107}},
    {"PingPong", 1, 1, kPlayModePingPong, 106, 8, {106, 107, 108, 109, 108, 107, 106, 105}},
    {"Preroll", 2, -1, kPlayModePreroll, 104, 5, {104, 102, 100, 98, 96}},
};

} // namespace

TEST(SchedPlayQueue, DeliversThePositionsOfSpeedDirectionAndModeWithTheirPictures)
{
    for (const PlayCase& c : kQueueCases) {
        SCOPED_TRACE(c.name);
        // A new player for each case, so no queue, direction or bad-frame mark is carried into the
        // next one.
        Player player;
        const auto delivered = playCase(player.clip, c);
        EXPECT_EQ(numbers(delivered), c.expected);
        for (const auto& d : delivered) {
            if (d.number >= kFirst) {
                expectPictureOf(d);
                continue;
            }
            // Below the start frame in pre-roll mode: the black frame, timecode counted back.
            EXPECT_EQ(d.frame.videoBuffer(), player.clip.getBlackFrame().videoBuffer());
            EXPECT_EQ(d.frame.getTimecode(TimecodeSourcePlayback).toFrames(), d.number);
            // Only the low 32 bits of the id are compared with the frame number; the mask drops
            // whatever stands above them.
            EXPECT_EQ(d.frame.frameId() & 0xFFFFFFFF, d.number) << "a pre-roll frame keeps its own id";
        }
    }
}

TEST(PlaybackClip, AFailedReadMarksItsFrameBadPlayGoesOnAndLaterStopsInFrontOfIt)
{
    Player player;
    // Set before the queue is built, because building it starts the reads.
    player.reader->failingReads = {4};
    player.clip.initSchedPlayQueue(kFirst);
    auto delivered = playOut(player.clip, 20);
    // 104 was already queued with its neighbours when its read failed, so it alone drops out and
    // 105 follows 103.
    EXPECT_EQ(numbers(delivered), (std::vector<uint32_t>{100, 101, 102, 103, 105, 106, 107, 108, 109}));
    EXPECT_TRUE(player.clip.isBadFrame(104));
    player.clip.setDirection(-1);
    player.clip.initSchedPlayQueue(kFirst + 9);
    const auto back = playOut(player.clip, 20);
    // Now the mark is there while the queue is being built, so backward play ends at 105 and never
    // reaches 103 to 100, good as they are.
    EXPECT_EQ(numbers(back), (std::vector<uint32_t>{109, 108, 107, 106, 105}));
    delivered.insert(delivered.end(), back.begin(), back.end());
    for (const auto& d : delivered)
        expectPictureOf(d);
    // Reads and decodes still out could change the queue behind the checks that follow, so wait
    // for them first.
    ASSERT_TRUE(spinUntil([&] { return player.clip.isIdle(); }));
    // A rebuild at the bad frame skips it and schedules nothing.
    EXPECT_FALSE(player.clip.updateSchedPlayQueue(104));
    EXPECT_EQ(player.clip.schedPlayQueueSize(), 0u);
}

TEST(PlaybackClip, FramesThatFailToDecodeAreMarkedBadAndNeverDelivered)
{
    Player player(TsyCodec::ProRes); // the counting bytes are no ProRes frame
    player.clip.initSchedPlayQueue(kFirst);
    // Nobody takes frames here: the queue can become empty only by the failed frames leaving it.
    ASSERT_TRUE(spinUntil([&] { return player.clip.isIdle() && player.clip.schedPlayQueueSize() == 0; }));
    // Eight frames, 100 to 107, are as many as a newly built queue holds when the clip is long
    // enough.
    for (uint32_t f = kFirst; f < kFirst + 8; ++f)
        EXPECT_TRUE(player.clip.isBadFrame(f)) << f;
    TessarayFrame frame(0);
    bool end = false;
    // With nothing ready the call answers with a failure at once, and the failed frames have given
    // back what they held.
    EXPECT_EQ(player.clip.getNextReadyFrame(frame, false, end), TSY_E_FAIL);
    EXPECT_EQ(player.clip.heldFrameCount(), 0u);
}

TEST(PlaybackClip, A2048x1080PictureIsAllocatedWith1152Lines)
{
    auto reader = std::make_shared<CountingReader>(2, kFirst, TsyCodec::Uncompressed, 6);
    TessaraySinglePlaybackClip clip(nullptr, "2k.mov");
    ASSERT_TRUE(clip.open(-1, nullptr, reader));
    ASSERT_TRUE(clip.activate(pictureAllocator()));
    clip.initSchedPlayQueue(kFirst);
    const auto delivered = playOut(clip, 1);
    ASSERT_EQ(delivered.size(), 1u);
    const auto picture = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(delivered[0].frame.videoBuffer());
    ASSERT_TRUE(picture);
    // 72 lines more than the 1080 of the picture. Code that walks a buffer by lines() therefore
    // covers the padding as well.
    EXPECT_EQ(picture->lines(), 1152u);
    EXPECT_EQ(picture->pitch(), uint32_t(getPitch(TsyPixelFormat::YUV10, 2048)));
}

TEST(PlaybackClip, InterlacedFramesShowTheirFieldAndAPausedClipRepeatsItsFront)
{
    auto reader = std::make_shared<CountingReader>(kClipFrames, kFirst, TsyCodec::Uncompressed, 1);
    TessaraySinglePlaybackClip clip(nullptr, "interlaced.mov");
    ASSERT_TRUE(clip.open(-1, nullptr, reader));
    ASSERT_TRUE(clip.isInterlaced());
    ASSERT_TRUE(clip.activate(pictureAllocator()));
    // At half speed a frame is delivered twice, which leaves one delivery for each of its two
    // fields.
    clip.setSpeed(0.5f);
    clip.initSchedPlayQueue(kFirst);
    ASSERT_TRUE(spinUntil([&] { return clip.isNextFrameReady(); }));
    for (int i = 0; i < 2; ++i) {
        TessarayFrame frame(0);
        // Preset to true, so that a call that wrote false in the paused case would be noticed.
        bool end = true;
        ASSERT_EQ(clip.getNextReadyFrame(frame, true, end), TSY_OK);
        EXPECT_EQ(uint32_t(frame.frameId()), kFirst);
        EXPECT_EQ(frame.fieldSelect(), 1);
        EXPECT_TRUE(end) << "not written while paused";
        // The front frame was handed out but not taken off, so the queue keeps its full eight
        // entries.
        EXPECT_EQ(clip.schedPlayQueueSize(), 8u);
    }
    const auto delivered = playOut(clip, 4);
    // The paused calls used nothing up: 100 still comes twice, beginning again with field 1.
    ASSERT_EQ(numbers(delivered), (std::vector<uint32_t>{100, 100, 101, 101}));
    std::vector<int32_t> fields;
    for (const auto& d : delivered)
        fields.push_back(d.frame.fieldSelect());
    EXPECT_EQ(fields, (std::vector<int32_t>{1, 2, 1, 2}));
}

namespace {

enum class Interrupt { Flush, Deactivate, Rebuild, ResetWhileBusy, FreeTwice };

} // namespace

// While frame 103 is being read, 104 to 107 wait to be read and 100 to 102 are read, decoding
// or ready, the interruption runs; afterwards nothing is in flight and only wanted frames stay.
TEST(InFlight, InterruptionsLeaveNothingInFlight)
{
    const std::pair<const char*, Interrupt> cases[] = {{"Flush", Interrupt::Flush},
                                                       {"Deactivate", Interrupt::Deactivate},
                                                       {"Rebuild", Interrupt::Rebuild},
                                                       {"ResetWhileBusy", Interrupt::ResetWhileBusy},
                                                       {"FreeTwice", Interrupt::FreeTwice}};
    for (const auto& [name, what] : cases) {
        SCOPED_TRACE(name);
        Player player;
        // The hold must be in place before the queue is built, or frame 103 could be read before
        // the test gets to it.
        player.reader->holdAt(3);
        player.clip.initSchedPlayQueue(kFirst);
        // Only once the reader is blocked in 103 is the state fixed in which the interruptions are
        // to run.
        ASSERT_TRUE(spinUntil([&] { return player.reader->isWaiting(); }));
        switch (what) {
        case Interrupt::Flush:
            player.clip.flushFrames();
            // Released after the flush, so the read of 103 comes back to a clip that no longer
            // wants it.
            player.reader->release();
            ASSERT_TRUE(spinUntil([&] { return player.clip.isIdle(); }));
            EXPECT_EQ(player.clip.heldFrameCount(), 0u);
            EXPECT_EQ(player.clip.schedPlayQueueSize(), 0u);
            break;
        case Interrupt::Deactivate: {
            EXPECT_FALSE(player.clip.activate(pictureAllocator())) << "already active";
            // deactivate() returns only when nothing is in flight, and the read of 103 is held.
            // Released on this thread after the call, it would never come back, so another thread
            // lets it go.
            std::thread releaser([&] { player.reader->release(); });
            player.clip.deactivate();
            releaser.join();
            EXPECT_FALSE(player.clip.isActive());
            EXPECT_TRUE(player.clip.isIdle());
            EXPECT_EQ(player.clip.heldFrameCount(), 0u);
            // A deactivated clip can be used again: a new activation and a new queue play 108 and
            // 109 to the end.
            ASSERT_TRUE(player.clip.activate(pictureAllocator()));
            player.clip.initSchedPlayQueue(kFirst + 8);
            EXPECT_EQ(numbers(playOut(player.clip, 20)), (std::vector<uint32_t>{108, 109}));
            break;
        }
        case Interrupt::Rebuild: {
            // False is no failure here: from 105 only five frames are left, fewer than the queue's
            // eight, and they are scheduled all the same, as the delivery below shows.
            EXPECT_FALSE(player.clip.updateSchedPlayQueue(kFirst + 5)) << "the range ends within the queue";
            player.reader->release();
            const auto delivered = playOut(player.clip, 20);
            EXPECT_EQ(numbers(delivered), (std::vector<uint32_t>{105, 106, 107, 108, 109}));
            for (const auto& d : delivered)
                expectPictureOf(d);
            break;
        }
        case Interrupt::ResetWhileBusy: {
            const size_t held = player.clip.heldFrameCount();
            // A refused reset must leave everything as it was, so the held count is compared
            // before and after.
            EXPECT_FALSE(player.clip.resetIfIdle());
            EXPECT_EQ(player.clip.heldFrameCount(), held);
            player.reader->release();
            ASSERT_TRUE(spinUntil([&] { return player.clip.isIdle(); }));
            EXPECT_TRUE(player.clip.resetIfIdle());
            EXPECT_EQ(player.clip.heldFrameCount(), 0u);
            break;
        }
        case Interrupt::FreeTwice:
            // 104 waits in the reader's queue: freeing it cancels the request once.
            player.clip.freeFrame(kFirst + 4);
            player.clip.freeFrame(kFirst + 4);
            player.clip.freeFrame(kFirst + 3);
            player.reader->release();
            ASSERT_TRUE(spinUntil([&] { return player.clip.isIdle(); }));
            EXPECT_FALSE(player.clip.isBadFrame(kFirst + 4)) << "a cancelled read is no failure";
            // Eight frames were scheduled, 100 to 107; without 103 and 104 six are left. Freeing
            // 104 twice must not count twice.
            EXPECT_EQ(player.clip.heldFrameCount(), 6u) << "all but the two freed";
            break;
        }
        player.reader->release();
        // Some cases end with frames still held, six of them after FreeTwice; deactivation has to
        // give those back too.
        player.clip.deactivate();
        EXPECT_TRUE(player.clip.isIdle());
        EXPECT_EQ(player.clip.heldFrameCount(), 0u);
    }
}

TEST(InFlight, FramesScheduledAgainWhileTheirFlushedReadsAreOutAreReadAfresh)
{
    Player player;
    player.reader->holdAt(3);
    player.clip.initSchedPlayQueue(kFirst);
    ASSERT_TRUE(spinUntil([&] { return player.reader->isWaiting(); }));
    // As a cue does when the playlist goes back to the clip's first frame at once.
    player.clip.flushFrames();
    // The same numbers are asked for again while the first read of 103 is still held and 104 to
    // 107 wait. The old requests must neither be taken for the new ones nor mark a frame bad, or
    // the list below would have a gap.
    player.clip.initSchedPlayQueue(kFirst);
    player.reader->release();
    const auto delivered = playOut(player.clip, 20);
    EXPECT_EQ(numbers(delivered), (std::vector<uint32_t>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
    for (const auto& d : delivered)
        expectPictureOf(d);
    player.clip.deactivate();
}
