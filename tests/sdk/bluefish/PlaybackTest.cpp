#include "CardRig.h"

#include "sdk/bluefish/BlueHanc.h"
#include "sdk/vcard/MemoryCapture.h"

#include <atomic>
#include <chrono>
#include <thread>

using bftest::attached;
using bftest::CardRig;
using bftest::set;
using bftest::tickedWait;

namespace {

// A card object playing 1080p25 in `memoryFormat` on output channel `channel`.
bftest::Card player(uint32_t channel, uint32_t memoryFormat)
{
    auto card = attached();
    EXPECT_EQ(set(*card, bpDefaultOutputChannel, channel), BLUE_OK);
    EXPECT_EQ(set(*card, bpOutputVideoMode, 11), BLUE_OK);
    EXPECT_EQ(set(*card, bpOutputMemoryFormat, memoryFormat), BLUE_OK);
    EXPECT_EQ(card->VideoPlaybackStop(0, 0), BLUE_OK);
    return card;
}

std::vector<uint8_t> pattern(size_t bytes, uint8_t seed)
{
    std::vector<uint8_t> p(bytes);
    for (size_t i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(i * 7 + seed);
    return p;
}

} // namespace

TEST(Playback, TheBufferMadeCurrentAirsFromTheNextFrameWithItsAudioAndTimecode)
{
    CardRig rig;
    auto card = player(1, bmfYuv422_8); // output B
    const auto bytes = BlueVelvetFrameBytes(11, bmfYuv422_8, bufFrame);
    const auto picture = pattern(bytes, 3);
    OVERLAPPED ov;
    ASSERT_EQ(card->SystemBufferWriteAsync(const_cast<uint8_t*>(picture.data()), bytes, &ov, kBlueImageTag | 2), BLUE_OK);
    uint32_t done = 0;
    ASSERT_TRUE(GetOverlappedResult(card->GetWindowsDriverHandle(), &ov, &done, true));
    EXPECT_EQ(done, bytes);

    // Two channels of 1920 samples and 10:20:30:15 as HANC data of the same buffer.
    std::vector<uint32_t> hanc(kBlueHancBufferBytes / 4);
    HancStreamRecord record;
    record.hancBuffer = hanc.data();
    record.timeCode = 0x0100020003000105;
    std::vector<uint8_t> audio(2 * 1920 * 3);
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = static_cast<uint8_t>(i);
    ASSERT_GT(encode_hanc_frame_ex(33, &record, audio.data(), 2, 1920, kHancSample24, 0x05), 0u);
    ASSERT_EQ(card->SystemBufferWriteAsync(hanc.data(), kBlueHancBufferBytes, nullptr, kBlueHancTag | 2),
              static_cast<int>(kBlueHancBufferBytes));
    ASSERT_EQ(card->RenderBufferUpdate(kBlueImageTag | 2), BLUE_OK);

    uint32_t count = 0;
    ASSERT_EQ(tickedWait(rig.board(), [&] { return card->WaitVideoOutputSync(bufFrame, count); }), BLUE_OK);
    EXPECT_EQ(count, 2u);
    const auto aired = rig.board().output(1).lastAired();
    ASSERT_TRUE(aired);
    EXPECT_EQ(aired->format, *vcard::parseVideoFormat("1080p25"));
    EXPECT_EQ(aired->layout, vcard::PixelLayout::Uyvy8);
    EXPECT_EQ(aired->video, picture);
    ASSERT_TRUE(aired->timecode);
    EXPECT_EQ(aired->timecode->text(), "10:20:30:15");
    ASSERT_EQ(aired->audioChannels, 2u);
    ASSERT_EQ(aired->audioSampleFrames(), 1920u);
    EXPECT_EQ(static_cast<uint32_t>(aired->audio[1]), 0x05040300u); // the second sample: bytes 3, 4, 5
    EXPECT_FALSE(rig.board().output(0).lastAired()); // output A plays nothing

    // Without a new buffer the card repeats the current one; the black generator shows black.
    rig.board().advance(1);
    EXPECT_EQ(rig.board().output(1).stats().repeated, 1u);
    ASSERT_EQ(set(*card, bpOutputBlackGenerator, 1), BLUE_OK);
    rig.board().advance(1);
    const auto black = rig.board().output(1).lastAired();
    EXPECT_EQ(black->video[0], 0x80); // Cb 128
    EXPECT_EQ(black->video[1], 0x10); // Y 16

    // Stopped playback airs nothing more.
    EXPECT_EQ(card->VideoPlaybackStop(0, 0), BLUE_OK);
    const auto aired0 = rig.board().output(1).stats().aired;
    rig.board().advance(2);
    EXPECT_EQ(rig.board().output(1).stats().aired, aired0);
}

// A thread that the card's output interrupt wakes does its frame's work before a manual tick
// is over: a paced run never finds the card a frame ahead of the thread that feeds it.
TEST(Playback, AManualTickEndsOnceTheThreadItWokeWaitsAgain)
{
    CardRig rig;
    auto card = player(1, bmfYuv422_8);
    std::atomic<int> served{0};
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        uint32_t count = 0;
        while (!stop && card->WaitVideoOutputSync(bufFrame, count) == BLUE_OK) {
            // The work of a frame, long beside a tick.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++served;
        }
    });
    for (int tick = 1; tick <= 3; ++tick) {
        ASSERT_TRUE(spinUntil([&] { return bluefish::syncWaiters(rig.board()) >= 1; }));
        rig.board().advance(1);
        EXPECT_EQ(served.load(), tick);
    }
    stop = true;
    rig.board().advance(1);
    feeder.join();
}

TEST(Playback, AnOutputLoopedBackIsCapturedByTheInput)
{
    auto board = bftest::cardBoard("1080p25", 1, 1);
    board.inputs[0].source = vcard::SourceKind::Loopback;
    board.inputs[0].loopbackOutput = 0;
    CardRig rig(board);
    auto card = player(0, bmfV210);
    ASSERT_EQ(set(*card, bpInputMemoryFormat, bmfV210), BLUE_OK);
    const auto bytes = BlueVelvetFrameBytes(11, bmfV210, bufFrame);
    // A v210 picture of valid samples (the top bits of each word clear).
    auto picture = pattern(bytes, 9);
    for (size_t i = 3; i < picture.size(); i += 4)
        picture[i] &= 0x3F;
    ASSERT_EQ(card->SystemBufferWriteAsync(picture.data(), bytes, nullptr, kBlueImageTag | 0), static_cast<int>(bytes));
    ASSERT_EQ(card->RenderBufferUpdate(kBlueImageTag | 0), BLUE_OK);
    rig.board().advance(1); // airs
    ASSERT_EQ(card->RenderBufferCapture(kBlueImageTag | 1), BLUE_OK);
    rig.board().advance(1); // the input sees the aired frame
    std::vector<uint8_t> back(bytes);
    ASSERT_EQ(card->SystemBufferReadAsync(back.data(), bytes, nullptr, kBlueImageTag | 1), static_cast<int>(bytes));
    EXPECT_EQ(back, picture);
}

TEST(Playback, RefusesTagsAndBuffersItDoesNotHave)
{
    CardRig rig;
    auto card = player(0, bmfYuv422_8);
    std::vector<uint8_t> data(64);
    EXPECT_EQ(card->SystemBufferWriteAsync(data.data(), 64, nullptr, kBlueVancTag), BLUE_INVALID_ARG);
    EXPECT_EQ(card->SystemBufferWriteAsync(data.data(), 64, nullptr, kBlueImageTag | 7), BLUE_INVALID_ARG);
    EXPECT_EQ(card->SystemBufferWriteAsync(nullptr, 64, nullptr, kBlueImageTag), BLUE_INVALID_ARG);
    EXPECT_EQ(card->RenderBufferUpdate(kBlueImageTag | 4), BLUE_INVALID_ARG);
    EXPECT_EQ(card->RenderBufferUpdate(kBlueHancTag), BLUE_INVALID_ARG);
}
