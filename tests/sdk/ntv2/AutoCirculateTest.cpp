#include "AjaRig.h"

#include "../../support/Waiting.h"
#include "sdk/ntv2/NTV2.h"
#include "sdk/ntv2/NTV2CardState.h"
#include "sdk/ntv2/Rp188.h"
#include "sdk/vcard/MemoryCapture.h"

#include <atomic>
#include <thread>

using ntv2test::ActiveRig;
using ntv2test::ajaBoard;

namespace {

constexpr NTV2VideoFormat k1080i50 = 1;
constexpr uint32_t kFrameBytes = 1920 * 2 * 1080;

// Opens device 0 and sets channel `c` to 1080i50 8-bit.
void configure(CNTV2Card& card, NTV2Channel c, NTV2VideoFormat format = k1080i50)
{
    ASSERT_TRUE(card.Open(0));
    ASSERT_TRUE(card.SetVideoFormat(format, false, false, c));
    ASSERT_TRUE(card.SetFrameBufferFormat(c, kNTV2FbfYuv8));
}

struct Host {
    std::vector<uint8_t> video = std::vector<uint8_t>(kFrameBytes);
    std::vector<int32_t> audio = std::vector<int32_t>(16 * 2000);
    AUTOCIRCULATE_TRANSFER transfer;
    Host() { transfer.SetBuffers(video.data(), uint32_t(video.size()), audio.data(), uint32_t(audio.size() * 4)); }
};

std::shared_ptr<vcard::MemoryCapture> memoryOf(vcard::Board& board, int port)
{
    return std::dynamic_pointer_cast<vcard::MemoryCapture>(board.output(port).sink());
}

} // namespace

TEST(AutoCirculate, InputRingFillsOnePerTickDropsTheOldestAndTransfersPictureAudioAndTimecode)
{
    ActiveRig rig(ajaBoard());
    auto& board = rig.board();
    CNTV2Card card;
    configure(card, 0);
    ASSERT_TRUE(card.SetNumberAudioChannels(8, 0));
    ASSERT_TRUE(card.AutoCirculateInitForInput(0, 4, 0, 1, 1));
    AUTOCIRCULATE_STATUS status;
    ASSERT_TRUE(card.AutoCirculateGetStatus(0, status));
    EXPECT_EQ(status.GetState(), uint32_t(kNTV2AutoCircInitializing));
    board.advance(3); // before the start nothing is captured
    ASSERT_TRUE(card.AutoCirculateStart(0));
    board.advance(6);
    ASSERT_TRUE(card.AutoCirculateGetStatus(0, status));
    EXPECT_TRUE(status.IsRunning());
    EXPECT_EQ(status.GetBufferLevel(), 4u);
    EXPECT_EQ(status.GetDroppedFrameCount(), 2u);

    Host host;
    ASSERT_TRUE(card.AutoCirculateTransfer(0, host.transfer));
    // The two oldest frames were dropped: this is the stream's third frame, the board's sixth
    // (the signal runs before the ring starts).
    vcard::CaptureRequest request{*vcard::parseVideoFormat("1080i50"), vcard::PixelLayout::Uyvy8, 8, 2, false, 5};
    const auto direct = board.input(0).capture(request).frame;
    ASSERT_TRUE(direct);
    EXPECT_EQ(host.transfer.GetCapturedVideoByteCount(), kFrameBytes);
    EXPECT_TRUE(std::equal(direct->video.begin(), direct->video.end(), host.video.begin()));
    EXPECT_EQ(host.transfer.GetCapturedAudioByteCount(), 1920u * 8 * 4);
    EXPECT_TRUE(std::equal(direct->audio.begin(), direct->audio.end(), host.audio.begin()));
    NTV2_RP188 rp188;
    ASSERT_TRUE(host.transfer.GetInputTimeCode(rp188, NTV2ChannelToTimecodeSource(0, false)));
    EXPECT_EQ(rp188, NTV2_RP188(0, 0x00000005, 0x00010000)); // 01:00:00:05
    ASSERT_TRUE(card.AutoCirculateGetStatus(0, status));
    EXPECT_EQ(status.GetBufferLevel(), 3u);

    ASSERT_TRUE(card.AutoCirculateStop(0));
    EXPECT_FALSE(card.AutoCirculateTransfer(0, host.transfer));
}

TEST(AutoCirculate, InputWithoutAudioSystemMovesNoAudio)
{
    ActiveRig rig(ajaBoard());
    CNTV2Card card;
    configure(card, 1);
    ASSERT_TRUE(card.AutoCirculateInitForInput(1, 8, kNTV2AudioSystemNone, 1, 1));
    ASSERT_TRUE(card.AutoCirculateStart(1));
    rig.board().advance(1);
    Host host;
    ASSERT_TRUE(card.AutoCirculateTransfer(1, host.transfer));
    EXPECT_EQ(host.transfer.GetCapturedAudioByteCount(), 0u);
    EXPECT_EQ(host.transfer.GetCapturedVideoByteCount(), kFrameBytes);
}

TEST(AutoCirculate, InputFormatIsTheSignalsFormat)
{
    auto b = ajaBoard(3, 3);
    b.inputs[0].format = vcard::parseVideoFormat("1080i50");
    b.inputs[1].source = vcard::SourceKind::None;
    b.inputs[2].script = {{vcard::ScriptEvent::Kind::Loss, 0, 1000, {}}};
    ActiveRig rig(b);
    CNTV2Card card;
    ASSERT_TRUE(card.Open(0));
    struct Case {
        NTV2Channel channel;
        NTV2VideoFormat configured; // 0: left unset
        NTV2VideoFormat expected;
    };
    const Case cases[] = {
        {0, 0, 1},    // a fixed signal whatever the channel is set to
        {0, 10, 1},
        {1, 10, 0},   // no source
        {2, 10, 0},   // signal lost
    };
    for (const auto& c : cases) {
        if (c.configured) {
            ASSERT_TRUE(card.SetVideoFormat(c.configured, false, false, c.channel));
        }
        EXPECT_EQ(card.GetInputVideoFormat(NTV2ChannelToInputSource(c.channel)), c.expected) << c.channel;
    }
    // Bars follow the channel, and the channel's own value of a picture two values share wins.
    auto free = ajaBoard(1, 1);
    free.aja.deviceId = 0x77;
    ActiveRig other(free);
    CNTV2Card second;
    ASSERT_TRUE(second.Open(0));
    ASSERT_TRUE(second.SetVideoFormat(23, false, false, 0));
    EXPECT_EQ(second.GetInputVideoFormat(NTV2ChannelToInputSource(0)), 23u);
    EXPECT_EQ(second.GetInputVideoFormat(NTV2ChannelToInputSource(1)), 0u); // no such input
}

TEST(AutoCirculate, OutputAirsItsFramesOnTheRoutedPortAndBlackWithoutARoute)
{
    ActiveRig rig(ajaBoard(2, 4));
    auto& board = rig.board();
    CNTV2Card card;
    configure(card, 2);
    ASSERT_TRUE(card.AutoCirculateInitForOutput(2, 10, 2, 1, 1));
    ASSERT_TRUE(card.SetNumberAudioChannels(2, 2));
    const auto rate = vcard::parseVideoFormat("1080i50")->rate;
    for (uint8_t i = 0; i < 3; ++i) {
        Host host;
        std::fill(host.video.begin(), host.video.end(), uint8_t(0x40 + i));
        std::fill(host.audio.begin(), host.audio.begin() + 3840, int32_t(i) << 8);
        vcard::CardTimecode tc{10, 0, 0, i, false, 0};
        host.transfer.SetAudioBuffer(host.audio.data(), 3840 * 4);
        host.transfer.SetOutputTimeCodes({{NTV2ChannelToTimecodeSource(2, false), ntv2::rp188Of(tc, rate)}});
        ASSERT_TRUE(card.AutoCirculateTransfer(2, host.transfer));
    }
    AUTOCIRCULATE_STATUS status;
    ASSERT_TRUE(card.AutoCirculateGetStatus(2, status));
    EXPECT_EQ(status.GetBufferLevel(), 3u);
    ASSERT_TRUE(card.AutoCirculateStart(2));

    board.advance(1); // no route yet: the port shows black, and the first frame goes by
    auto aired = memoryOf(board, 2)->frames();
    ASSERT_EQ(aired.size(), 1u);
    EXPECT_EQ(aired[0]->video[0], 0x80); // black Cb
    EXPECT_EQ(aired[0]->video[1], 0x10); // black Y

    CNTV2SignalRouter router;
    router.AddConnection(GetSDIOut3InputSelectEntry(), ntv2FrameStoreCrosspoint(2, false));
    ASSERT_TRUE(card.ApplySignalRoute(router, false));
    board.advance(3); // two frames, then the last one again
    aired = memoryOf(board, 2)->frames();
    ASSERT_EQ(aired.size(), 4u);
    EXPECT_EQ(aired[1]->video[0], 0x41);
    EXPECT_EQ(aired[2]->video[0], 0x42);
    EXPECT_EQ(aired[3], aired[2]);
    ASSERT_TRUE(aired[2]->timecode);
    EXPECT_EQ(aired[2]->timecode->text(), "10:00:00:02");
    EXPECT_EQ(aired[2]->audioChannels, 2u);
    EXPECT_EQ(aired[2]->audio.size(), 3840u);
    EXPECT_EQ(aired[2]->audio[0], 2 << 8);
    EXPECT_EQ(board.output(2).stats().repeated, 1u);
    EXPECT_EQ(memoryOf(board, 3)->captured(), 0u); // nothing is routed to SDI output 4
    ASSERT_TRUE(card.AutoCirculateGetStatus(2, status));
    EXPECT_EQ(status.GetBufferLevel(), 0u);
    EXPECT_EQ(status.GetProcessedFrameCount(), 3u);
}

TEST(AutoCirculate, OutputRingRefusesFramesWhenFullAndRoutesReachThroughConverters)
{
    ActiveRig rig(ajaBoard(1, 2));
    auto& board = rig.board();
    CNTV2Card card;
    configure(card, 0);
    ASSERT_TRUE(card.AutoCirculateInitForOutput(0, 2, kNTV2AudioSystemNone));
    Host host;
    EXPECT_TRUE(card.AutoCirculateTransfer(0, host.transfer));
    EXPECT_TRUE(card.AutoCirculateTransfer(0, host.transfer));
    EXPECT_FALSE(card.AutoCirculateTransfer(0, host.transfer));

    CNTV2SignalRouter router;
    router.AddConnection(GetCSC1VidInputSelectEntry(), ntv2FrameStoreCrosspoint(0, true));
    router.AddConnection(GetSDIOut2InputSelectEntry(), ntv2CscCrosspoint(0, false));
    ASSERT_TRUE(card.ApplySignalRoute(router, true));
    ASSERT_TRUE(card.AutoCirculateStart(0));
    board.advance(1);
    EXPECT_EQ(memoryOf(board, 1)->captured(), 1u); // frame store 1 -> converter 1 -> SDI output 2
    EXPECT_EQ(memoryOf(board, 0)->captured(), 1u); // black: channel 0 plays without a route to its output
    EXPECT_EQ(ntv2::routes(board).size(), 2u);
}

TEST(AutoCirculate, OlderInterfaceReachesTheSameRings)
{
    ActiveRig rig(ajaBoard(4, 4));
    auto& board = rig.board();
    CNTV2Card card;
    configure(card, 0);
    constexpr NTV2Crosspoint kInput1 = 2;
    ASSERT_TRUE(card.StopAutoCirculate(kInput1));
    ASSERT_TRUE(card.InitAutoCirculate(kInput1, 0, 4, 1, 0, true, true));
    ASSERT_TRUE(card.StartAutoCirculate(kInput1));
    board.advance(2);
    AUTOCIRCULATE_STATUS status(kInput1);
    ASSERT_TRUE(card.GetAutoCirculate(kInput1, status));
    EXPECT_EQ(status.GetBufferLevel(), 2u);
    EXPECT_EQ(status.GetEndFrame(), 4);

    Host host;
    AUTOCIRCULATE_TRANSFER_STRUCT legacy;
    legacy.channelSpec = kInput1;
    legacy.videoBuffer = host.video.data();
    legacy.videoBufferSize = kFrameBytes;
    legacy.audioBuffer = reinterpret_cast<uint8_t*>(host.audio.data());
    legacy.audioBufferSize = uint32_t(host.audio.size() * 4);
    AUTOCIRCULATE_TRANSFER_STATUS_STRUCT done;
    ASSERT_TRUE(card.TransferWithAutoCirculate(&legacy, &done));
    EXPECT_EQ(done.audioBufferSize, 1920u * 16 * 4);
    EXPECT_EQ(NTV2_RP188(done.frameRP188), NTV2_RP188(0, 0, 0x00010000)); // 01:00:00:00
    EXPECT_EQ(done.bufferLevel, 1u);
    EXPECT_FALSE(card.GetAutoCirculate(5, status)); // not a crosspoint of the card
}

TEST(AutoCirculate, WaitsReturnAtTheNextTickAndWhenTheCardCloses)
{
    ActiveRig rig(ajaBoard());
    auto& board = rig.board();
    CNTV2Card card;
    configure(card, 0);
    std::atomic<int> woken{0};
    std::thread waiter([&] {
        while (!card.WaitForInputVerticalInterrupt(0)) {
        }
        ++woken;
        card.WaitForInputVerticalInterrupt(0); // back to waiting: the tick is done
    });
    ntv2::waitForInterruptWaiters(board, 1);
    board.advance(1); // returns once the woken thread waits again
    EXPECT_EQ(woken.load(), 1);
    waiter.join();

    // Without ticks a wait gives up, so a thread that polls a card never hangs.
    EXPECT_FALSE(card.WaitForOutputVerticalInterrupt(0));

    CNTV2Card other;
    ASSERT_TRUE(other.Open(0));
    std::atomic<bool> result{true};
    std::thread closing([&] { result = other.WaitForOutputFieldID(0, 0); });
    ntv2::waitForInterruptWaiters(board, 1);
    other.Close();
    closing.join();
    EXPECT_FALSE(result.load());
    EXPECT_FALSE(other.WaitForInputVerticalInterrupt(0)); // closed
}

TEST(AutoCirculate, Rp188WordsOfTimecodes)
{
    struct Case {
        const char* rate;
        vcard::CardTimecode tc;
        NTV2_RP188 words;
    };
    const Case cases[] = {
        {"1080i50", {1, 23, 45, 12, false, 0}, {0, 0x04050102, 0x00010203}},
        {"720p50", {1, 23, 45, 25, false, 0}, {0x400000, 0x04050102, 0x00010203}},
        {"720p59.94", {23, 59, 59, 59, true, 0}, {0x400000, 0x05090609, 0x02030509}},
        {"1080i59.94", {0, 10, 0, 2, true, 0}, {0, 0x00000402, 0x00000100}},
    };
    for (const auto& c : cases) {
        const auto rate = vcard::parseVideoFormat(c.rate)->rate;
        EXPECT_EQ(ntv2::rp188Of(c.tc, rate), c.words) << c.rate;
        const auto back = ntv2::timecodeOf(c.words, rate);
        ASSERT_TRUE(back) << c.rate;
        EXPECT_EQ(*back, c.tc) << c.rate;
    }
    EXPECT_FALSE(ntv2::timecodeOf(NTV2_RP188(), vcard::FrameRate{25, 1})); // all ones: none
    EXPECT_FALSE(ntv2::timecodeOf(NTV2_RP188(0, 0x00000009 | 0x200, 0), vcard::FrameRate{25, 1})); // frame 29 at 25
    // A units digit above 9 in any field: no timecode, not one of what the digits add up to.
    for (const auto& [lo, hi] : {std::pair{0x0000000Cu, 0u}, {0x000A0000u, 0u}, {0u, 0x0000000Fu}, {0u, 0x000B0000u}})
        EXPECT_FALSE(ntv2::timecodeOf(NTV2_RP188(0, lo, hi), vcard::FrameRate{25, 1})) << std::hex << lo << " " << hi;
}

TEST(AutoCirculate, FourKPictureGoesOutInQuadrantsOnTheLinksOfItsFrameStores)
{
    ActiveRig rig(ajaBoard(4, 4));
    auto& board = rig.board();
    CNTV2Card card;
    configure(card, 0, 85); // UHD p25
    CNTV2SignalRouter router;
    router.AddConnection(GetSDIOut1InputSelectEntry(), ntv2FrameStoreCrosspoint(0, false));
    router.AddConnection(GetSDIOut2InputSelectEntry(), ntv2FrameStoreCrosspoint(1, false));
    router.AddConnection(GetSDIOut3InputSelectEntry(), ntv2FrameStoreCrosspoint(2, false));
    router.AddConnection(GetSDIOut4InputSelectEntry(), ntv2FrameStoreCrosspoint(3, false));
    ASSERT_TRUE(card.ApplySignalRoute(router, true));
    constexpr NTV2Crosspoint kOutput1 = 0;
    ASSERT_TRUE(card.InitAutoCirculate(kOutput1, 0, 5, 1, kNTV2AudioSystemNone, false, true));

    // Each quadrant of the picture has its own luma value.
    constexpr uint32_t kRow = 3840 * 2;
    std::vector<uint8_t> picture(size_t(kRow) * 2160);
    for (uint32_t y = 0; y < 2160; ++y) {
        for (uint32_t x = 0; x < kRow; ++x)
            picture[size_t(y) * kRow + x] = x % 2 ? uint8_t(0x20 + 0x10 * ((y >= 1080) * 2 + (x >= kRow / 2))) : 0x80;
    }
    AUTOCIRCULATE_TRANSFER_STRUCT rec;
    rec.channelSpec = kOutput1;
    rec.videoBuffer = picture.data();
    rec.videoBufferSize = uint32_t(picture.size());
    rec.rp188 = {0, 0x00000003, 0x00010000};
    AutoCircVidProcInfo vidProc;
    ASSERT_TRUE(card.TransferWithAutoCirculate(&rec, &vidProc));
    ASSERT_TRUE(card.StartAutoCirculate(kOutput1));
    board.advance(1);
    for (int q = 0; q < 4; ++q) {
        const auto aired = memoryOf(board, q)->frames();
        ASSERT_EQ(aired.size(), 1u) << q;
        EXPECT_EQ(aired[0]->format.width, 1920) << q;
        EXPECT_EQ(aired[0]->format.height, 1080) << q;
        EXPECT_EQ(aired[0]->video[1], 0x20 + 0x10 * q) << q;
        EXPECT_EQ(aired[0]->video[aired[0]->video.size() - 1], 0x20 + 0x10 * q) << q;
        ASSERT_TRUE(aired[0]->timecode);
        EXPECT_EQ(aired[0]->timecode->text(), "01:00:00:03");
    }
}
