// The Bluefish444 card-output streamers on a Bluefish-shaped board with a manual clock: what
// airs on each output is read back from the board and compared with what was sent.

#include "output/Bluefish3DOutputStreamer.h"
#include "output/BluefishBaseOutputStreamerImpl.h"

#include "BluefishStreamerTicks.h"
#include "OutputTestPeers.h"

#include "../support/FfmpegPictures.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace bfout {

// Bytes of one eye's picture, 4,147,200. A stereo buffer holds two pictures of this size, and the
// tests' allocators deal in blocks of one eye, not of a pair.
constexpr uint32_t kHdFrameBytes = 1920 * 2 * 1080; // 1080p 8-bit 4:2:2
// Sample frames that accompany one picture. With two channels of packed 24-bit samples, a frame's
// audio is 1920 * 2 * 3 = 11520 bytes.
constexpr uint32_t kHdSamples = 1920;
constexpr uint32_t kHdChannels = 2;

// Only the channel count varies between the tests; those that pass 0 attach no audio to what they
// send.
TessarayOutputStreamerSettings hd25(int32_t audioChannels)
{
    TessarayOutputStreamerSettings s;
    s.resolution = TsyResolution::HD1080p;
    s.width = 1920;
    s.height = 1080;
    s.frameRate = TsyRate::Fps25;
    s.pixelFormat = TsyPixelFormat::YUV8;
    s.audioChannels = audioChannels;
    s.usePsF = false;
    return s;
}

// One entry per eye: the first is the left eye on output 0, the second the right eye on output 1.
// A test can pass another card number to name a card the rig does not have.
std::vector<BluefishOutputChannelInfo> stereoChannels(int32_t card = 1)
{
    return {{card, 0, 9, 13, 202}, {card, 1, 10, 14, 203}};
}

// Valid 8-bit 4:2:2 bytes that differ from frame to frame and between the eyes.
std::vector<uint8_t> picture(uint8_t seed)
{
    std::vector<uint8_t> p(kHdFrameBytes);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(16 + (i * 13 + seed) % 200);
    return p;
}

// Lends at most `limit` blocks at a time and counts those out.
class CountedAllocator final : public TessarayAllocator {
public:
    explicit CountedAllocator(int limit) : m_limit(limit) {}
    void* alloc(size_t size) override
    {
        // Null at the limit plays the part of exhausted memory. A refused call leaves the count
        // alone, so only blocks really handed out have to come back.
        if (m_lent >= m_limit)
            return nullptr;
        ++m_lent;
        return ::operator new(size);
    }
    void free(void* block) override
    {
        // Lowers the count for whatever it is given, so a caller must return each lent block
        // exactly once for lent() to be right.
        --m_lent;
        ::operator delete(block);
    }
    void setLimit(int limit) { m_limit = limit; }
    int lent() const { return m_lent; }

private:
    // Atomic because openTicked runs the streamer's open on another thread, while the test thread
    // sets the limit and reads the count.
    std::atomic<int> m_limit;
    std::atomic<int> m_lent{0};
};

// What a test expects to see on air for one frame. Audio is interleaved, three bytes a sample with
// the lowest byte first.
struct SentFrame {
    std::vector<uint8_t> left;
    std::vector<uint8_t> right;
    std::vector<uint8_t> audio;
    std::string timecode;
    bool muted = false;
};

// Fills a buffer taken from the streamer's own allocation. The deleter keeps a reference to the
// streamer and hands the buffer back to it, so the last owner of the frame must let go while the
// streamer still exists.
std::shared_ptr<TessarayFrame> stereoFrame(Bluefish3DOutputStreamer& streamer, const SentFrame& sent, uint64_t id)
{
    std::shared_ptr<TessarayVideoFrameBuffer> video(streamer.allocVideoFrame(),
                                                    [&streamer](TessarayVideoFrameBuffer* b) { streamer.freeVideoFrame(b); });
    EXPECT_TRUE(video && video->isStereo());
    std::copy(sent.left.begin(), sent.left.end(), video->data());
    std::copy(sent.right.begin(), sent.right.end(), video->rightEyeData());
    // The used length is that of one eye, although both eyes have been filled.
    video->setUsedLength(kHdFrameBytes);
    // The audio buffer is given the vector's own pointer, so the SentFrame has to stay alive and
    // keep its audio vector unresized while the frame is in use.
    auto audio = std::make_shared<TessarayAudioFrameBuffer>(const_cast<uint8_t*>(sent.audio.data()), kHdChannels,
                                                            kHdSamples, 3, nullptr, 0, false, nullptr);
    auto frame = std::make_shared<TessarayFrame>(id, video, audio);
    frame->setTimecode(0, TessarayTimecode(sent.timecode, 25));
    // Must be the key the timecode was stored under on the line before.
    frame->setTimecodeKey(0);
    frame->setAudioMuted(sent.muted);
    return frame;
}

// Checks every sample. The card holds 32-bit samples with the 24 sent bits at the top and a zero
// low byte: sent bytes 1, 4, 7 are expected as 0x07040100. A muted frame must still carry its full
// 1920 sample frames, all of them zero.
void expectAudio(const vcard::CardFrame& aired, const SentFrame& sent)
{
    ASSERT_EQ(aired.audioChannels, kHdChannels);
    ASSERT_EQ(aired.audioSampleFrames(), kHdSamples);
    for (size_t i = 0; i < aired.audio.size(); ++i) {
        const uint32_t expected = sent.muted ? 0u
                                             : (uint32_t(sent.audio[3 * i]) << 8 | uint32_t(sent.audio[3 * i + 1]) << 16 |
                                                uint32_t(sent.audio[3 * i + 2]) << 24);
        ASSERT_EQ(static_cast<uint32_t>(aired.audio[i]), expected) << "sample " << i;
    }
}

} // namespace bfout

using namespace bfout;
using namespace bfoutrig;

// Queues six frames before the first tick, then follows each one to both outputs. Because the
// clock moves only in tick, the frame due at each step is known exactly.
TEST(BluefishStereoOutput, EachFrameAirsItsTwoEyesOnTheTwoOutputsWithItsAudioAndTimecode)
{
    bftest::CardRig rig(bftest::cardBoard("1080p25", 2, 2));
    vcard::Board& board = rig.board();
    auto allocator = std::make_shared<TessarayMediaAllocator>(kHdFrameBytes, 4096, 16);
    Bluefish3DOutputStreamer streamer(0, 0, 3, 4, stereoChannels(), allocator, nullptr);
    CountingSource callback;
    ASSERT_EQ(openTicked(streamer, board, hd25(kHdChannels), &callback), 0);
    EXPECT_TRUE(streamer.isOpen());
    EXPECT_TRUE(streamer.isStereo3D());
    // Embedded audio is switched on for the second channel with the output bit.
    EXPECT_EQ(bluefish::propertyValue(board, 1, 47), 0x45u);

    ASSERT_EQ(streamer.run(), 0);
    EXPECT_TRUE(streamer.isRunning());

    std::vector<SentFrame> sent(6);
    for (size_t k = 0; k < sent.size(); ++k) {
        // Frame k uses seeds 2k and 2k + 1, so the twelve pictures all differ and swapped eyes or
        // a frame out of order cannot pass.
        sent[k].left = picture(uint8_t(2 * k));
        sent[k].right = picture(uint8_t(2 * k + 1));
        sent[k].audio.resize(kHdChannels * kHdSamples * 3);
        for (size_t i = 0; i < sent[k].audio.size(); ++i)
            sent[k].audio[i] = static_cast<uint8_t>(i * 3 + k);
        // For k = 3 this gives 10:00:03:13. The frame digits run from 10 to 15 and so stay below
        // the 25 of the rate.
        sent[k].timecode = "10:00:0" + std::to_string(k) + ":1" + std::to_string(k);
        // One muted frame among unmuted ones shows that muting silences that frame alone and
        // leaves its pictures and timecode in place.
        sent[k].muted = k == 4;
        ASSERT_EQ(streamer.sendFrame(stereoFrame(streamer, sent[k], k + 1)), 0);
    }

    // The thread's first interrupt only starts the clock; each later one serves a frame that
    // airs from the interrupt after.
    tick(board);
    tick(board);
    for (const SentFrame& frame : sent) {
        // Counting the two ticks before the loop, the third tick airs sent[0] and the eighth airs
        // sent[5].
        tick(board);
        const auto left = board.output(0).lastAired();
        const auto right = board.output(1).lastAired();
        ASSERT_TRUE(left && right);
        EXPECT_TRUE(left->video == frame.left) << frame.timecode;
        EXPECT_TRUE(right->video == frame.right) << frame.timecode;
        for (const auto& aired : {left, right}) {
            ASSERT_TRUE(aired->timecode);
            EXPECT_EQ(aired->timecode->text(), frame.timecode);
            expectAudio(*aired, frame);
        }
        // The owner hears of the frame on air before the tick that asks for the next one.
        ASSERT_TRUE(spinUntil([&] { return callback.aired() == frame.timecode; })) << callback.aired();
    }
    // With nothing queued the outputs repeat the last frame.
    const auto repeated = board.output(0).stats().repeated;
    tick(board);
    tick(board);
    EXPECT_GT(board.output(0).stats().repeated, repeated);
    EXPECT_TRUE(board.output(1).lastAired()->video == sent.back().right);
    EXPECT_GT(callback.ticks.load(), int(sent.size()));

    // The thread may be blocked on an interrupt that only a tick brings, so a plain stop could
    // wait forever. The close has to follow it, since a running streamer refuses to close.
    stopTicked(streamer, board);
    EXPECT_FALSE(streamer.isRunning());
    EXPECT_EQ(streamer.close(), 0);
    EXPECT_FALSE(streamer.isOpen());
}

// Three frames are queued, and only the first may change what the outputs show: a single picture,
// one of half the height and one with no picture at all.
TEST(BluefishStereoOutput, AFrameWithOnePictureShowsItOnBothOutputsAndAShortPictureIsNotSent)
{
    bftest::CardRig rig(bftest::cardBoard("1080p25", 2, 2));
    vcard::Board& board = rig.board();
    auto allocator = std::make_shared<TessarayMediaAllocator>(kHdFrameBytes, 4096, 8);
    Bluefish3DOutputStreamer streamer(0, 0, 3, 4, stereoChannels(), allocator, nullptr);
    ASSERT_EQ(openTicked(streamer, board, hd25(0), nullptr), 0);
    ASSERT_EQ(streamer.run(), 0);

    std::vector<uint8_t> mono = picture(7);
    auto one = std::make_shared<TessarayVideoFrameBuffer>(mono.data(), 1080, 3840, nullptr, false, nullptr);
    std::vector<uint8_t> cut(kHdFrameBytes / 2, 0x55);
    auto shortPicture = std::make_shared<TessarayVideoFrameBuffer>(cut.data(), 540, 3840, nullptr, false, nullptr);
    ASSERT_EQ(streamer.sendFrame(std::make_shared<TessarayFrame>(1, one, nullptr)), 0);
    ASSERT_EQ(streamer.sendFrame(std::make_shared<TessarayFrame>(2, shortPicture, nullptr)), 0);
    ASSERT_EQ(streamer.sendFrame(std::make_shared<TessarayFrame>(3, nullptr, nullptr)), 0);
    // By the schedule of one tick to start the clock and then one frame per tick, the three frames
    // are taken at ticks 2, 3 and 4. The last could air by tick 5, so after six a wrongly sent one
    // would be visible.
    for (int t = 0; t < 6; ++t)
        tick(board);
    ASSERT_TRUE(board.output(0).lastAired() && board.output(1).lastAired());
    EXPECT_TRUE(board.output(0).lastAired()->video == mono);
    EXPECT_TRUE(board.output(1).lastAired()->video == mono);

    // Ends the streamer's thread before the vectors behind the two pictures go out of scope.
    stopTicked(streamer, board);
    EXPECT_EQ(streamer.close(), 0);
}

TEST(BluefishStereoOutput, EachEyeOfATopAndBottomPictureAirsAsFfmpegCropsIt)
{
    // A stereo picture with the left eye on top: its halves are the two eyes.
    TempFolder folder;
    const std::string source = folder / "stereo.uyvy";
    const std::vector<uint8_t> stereo = noisyPicture(source, "1920x2160", kUyvy);
    ASSERT_EQ(stereo.size(), 2 * size_t(kHdFrameBytes));
    SentFrame sent;
    sent.left.assign(stereo.begin(), stereo.begin() + kHdFrameBytes);
    sent.right.assign(stereo.begin() + kHdFrameBytes, stereo.end());
    sent.audio.assign(kHdChannels * kHdSamples * 3, 0);
    sent.timecode = "10:00:00:00";

    bftest::CardRig rig(bftest::cardBoard("1080p25", 2, 2));
    vcard::Board& board = rig.board();
    auto allocator = std::make_shared<TessarayMediaAllocator>(kHdFrameBytes, 4096, 8);
    Bluefish3DOutputStreamer streamer(0, 0, 3, 4, stereoChannels(), allocator, nullptr);
    ASSERT_EQ(openTicked(streamer, board, hd25(kHdChannels), nullptr), 0);
    ASSERT_EQ(streamer.run(), 0);
    ASSERT_EQ(streamer.sendFrame(stereoFrame(streamer, sent, 1)), 0);
    // One tick starts the clock, the second serves the frame and the third airs it.
    for (int t = 0; t < 3; ++t)
        tick(board);
    const struct {
        int output;
        const char* crop;
    } eyes[] = {{0, "crop=1920:1080:0:0"}, {1, "crop=1920:1080:0:1080"}};
    // The expected picture comes from ffmpeg's crop, whose last number is the first line taken, so
    // the check does not rest on the split made above.
    for (const auto& eye : eyes) {
        SCOPED_TRACE(eye.crop);
        const auto aired = board.output(eye.output).lastAired();
        ASSERT_TRUE(aired);
        const std::vector<uint8_t> cropped = filteredPicture(source, "1920x2160", kUyvy, eye.crop);
        ASSERT_EQ(cropped.size(), size_t(kHdFrameBytes));
        EXPECT_TRUE(aired->video == cropped);
    }
    stopTicked(streamer, board);
    EXPECT_EQ(streamer.close(), 0);
}

TEST(BluefishStereoOutput, TheLifecycleRefusesCallsOutOfTurn)
{
    bftest::CardRig rig(bftest::cardBoard("1080p25", 2, 2));
    vcard::Board& board = rig.board();
    auto allocator = std::make_shared<TessarayMediaAllocator>(kHdFrameBytes, 4096, 8);

    // A card that is not there: the open fails and leaves the streamer closed.
    Bluefish3DOutputStreamer missing(0, 1, 3, 4, stereoChannels(9), allocator, nullptr);
    // Called directly and without ticks, because this open fails before it would wait for an
    // interrupt.
    EXPECT_EQ(missing.open(hd25(2), nullptr), -1);
    EXPECT_EQ(missing.close(), -3);

    Bluefish3DOutputStreamer streamer(0, 0, 3, 4, stereoChannels(), allocator, nullptr);
    auto frame = std::make_shared<TessarayFrame>(1, nullptr, nullptr);
    EXPECT_EQ(streamer.sendFrame(frame), -9);
    EXPECT_EQ(streamer.close(), -3);
    ASSERT_EQ(openTicked(streamer, board, hd25(2), nullptr), 0);
    ASSERT_EQ(streamer.run(), 0);
    EXPECT_EQ(streamer.run(), -1);
    // A refused close must leave the streamer open and running; the stop and the close further
    // down depend on that.
    EXPECT_EQ(streamer.close(), -3);
    EXPECT_TRUE(streamer.isOpen());
    stopTicked(streamer, board);
    EXPECT_EQ(streamer.sendFrame(frame), -9);
    EXPECT_EQ(streamer.close(), 0);
    EXPECT_EQ(streamer.close(), -3);
}

TEST(BluefishStereoOutput, AStereoBufferIsBothEyesOrNothing)
{
    bftest::CardRig rig(bftest::cardBoard("1080p25", 2, 2));
    // Room for the two eyes the open primes the card with, then for one eye only.
    auto allocator = std::make_shared<CountedAllocator>(2);
    Bluefish3DOutputStreamer streamer(0, 0, 3, 4, stereoChannels(), allocator, nullptr);
    ASSERT_EQ(openTicked(streamer, rig.board(), hd25(0), nullptr), 0);
    // The blocks used while opening are already back, so the count below starts from zero.
    EXPECT_EQ(allocator->lent(), 0);
    allocator->setLimit(1);
    // The first eye gets the one block allowed and the second gets none. The call must then return
    // null and give the first block back, which the zero count confirms.
    EXPECT_EQ(streamer.allocVideoFrame(), nullptr);
    EXPECT_EQ(allocator->lent(), 0);
    EXPECT_EQ(streamer.close(), 0);
}

// The cases sit on both sides of each step of four channels. Up to 4 channels give 0x05, and each
// further four, even if only begun, add the next bit: 5 channels add 0x08 for 0x0D, 9 add 0x10 and
// 13 add 0x20.
TEST(BluefishOutputAudio, TheEmbeddedAudioGroupsFollowTheChannelCount)
{
    const std::pair<int32_t, uint32_t> cases[] = {{0, 0x00}, {1, 0x05}, {4, 0x05}, {5, 0x0D},
                                                  {8, 0x0D}, {9, 0x1D}, {12, 0x1D}, {13, 0x3D}, {16, 0x3D}};
    for (const auto& [channels, flags] : cases)
        EXPECT_EQ(bluefishEmbeddedAudioFlags(channels), flags) << channels;
}
