#include "AJATestRig.h"

#include "sdk/ntv2/Rp188.h"

#include <gtest/gtest.h>

using namespace inputtest;
using Kind = vcard::ScriptEvent::Kind;

namespace {

// The tick of the test signal whose picture the frame shows; -1 when none of the first ones.
int64_t tickOf(const TessarayFrame& frame, const std::string& format, vcard::PixelLayout layout)
{
    for (uint64_t tick = 0; tick < 16; ++tick)
        if (samePicture(frame, *referenceFrame(format, layout, 0, tick)))
            return int64_t(tick);
    return -1;
}

// The card's 32-bit samples as the three most significant bytes of each.
std::vector<uint8_t> topThreeBytes(const std::vector<int32_t>& samples)
{
    std::vector<uint8_t> bytes;
    for (int32_t sample : samples) {
        const auto word = uint32_t(sample);
        bytes.push_back(uint8_t(word >> 8));
        bytes.push_back(uint8_t(word >> 16));
        bytes.push_back(uint8_t(word >> 24));
    }
    return bytes;
}

} // namespace

// Every frame shows the signal's picture, carries its tone as 24-bit samples and its RP188
// timecode: drop frame at 29.97, and at 720p the second frame of each timecode frame pair.
TEST(AJABaseInputSrc, FramesCarryTheSignalsPictureToneAndTimecode)
{
    const struct {
        const char* name;
        int32_t resolution, frameRate, audioInput, pixelFormat;
        const char* signal;
        vcard::PixelLayout layout;
        uint32_t channels;
        uint32_t bytesPerPixel;
        const char* start;
    } cases[] = {
        {"1080i50, 8 channels", 4, 5, 2, 1, "1080i50", vcard::PixelLayout::Uyvy8, 8, 2, "10:00:00:00"},
        {"1080p25 10-bit, 16 channels", 5, 2, 6, 2, "1080p25", vcard::PixelLayout::V210, 16, 3, "23:59:59:23"},
        {"1080i59.94 across a dropped minute", 4, 6, 1, 1, "1080i59.94", vcard::PixelLayout::Uyvy8, 2, 2,
         "00:00:59;27"},
        {"720p59.94 frame pairs", 3, 6, 1, 1, "720p59.94", vcard::PixelLayout::Uyvy8, 2, 2, "00:09:59;56"},
        {"720p50 frame pairs", 3, 5, 4, 1, "720p50", vcard::PixelLayout::Uyvy8, 2, 2, "00:00:00:47"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vcard::BoardDescription board = ajaBoard();
        board.inputs[0].startTimecode = c.start;
        AJAInput input(board);
        ASSERT_NO_FATAL_FAILURE(input.capture(ajaSettings(c.resolution, c.frameRate, c.audioInput, c.pixelFormat), 5));
        input.source->stop();

        const auto frames = input.sink.frames();
        ASSERT_GE(frames.size(), 5u);
        const int64_t first = tickOf(*frames[0], c.signal, c.layout);
        ASSERT_GE(first, 0) << "the first frame shows no picture of the signal";
        for (size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(i);
            const TessarayFrame& frame = *frames[i];
            const auto reference = referenceFrame(c.signal, c.layout, c.channels, uint64_t(first) + i, c.start);
            EXPECT_EQ(frame.frameId(), i);
            EXPECT_TRUE(samePicture(frame, *reference));
            const auto video = std::static_pointer_cast<TessarayVideoFrameBuffer>(frame.videoBuffer());
            EXPECT_EQ(video->lines(), reference->format.height);
            EXPECT_EQ(video->pitch(), reference->format.width * c.bytesPerPixel);
            EXPECT_EQ(video->usedLength(), video->size());

            const auto audio = frame.audioBuffer();
            ASSERT_TRUE(audio);
            EXPECT_EQ(audio->channelCount(), c.channels);
            EXPECT_EQ(audio->bytesPerSample(), 3u);
            EXPECT_EQ(audio->sampleCount(), reference->audioSampleFrames());
            const std::vector<uint8_t> tone = topThreeBytes(reference->audio);
            ASSERT_EQ(audio->usedLength(), tone.size());
            EXPECT_EQ(std::memcmp(audio->data(), tone.data(), tone.size()), 0);

            ASSERT_TRUE(reference->timecode);
            EXPECT_EQ(frame.timecodeKey(), 1);
            EXPECT_EQ(frame.getTimecode(1).toString(), reference->timecode->text());
        }
    }
}

// The input looped back from the card's second connector, on which frames air with the RP188
// words of each case: a signal without RP188, or with a digit that is no decimal digit, gives
// frames the timecode 00:00:00:00 rather than digits read out of the words, while valid words
// come through as they were sent.
TEST(AJABaseInputSrc, FramesWithoutValidRp188CarryMidnight)
{
    const auto rate = vcard::parseVideoFormat("1080i50")->rate;
    const struct {
        const char* name;
        NTV2TimeCodes sent;
        const char* carried;
    } cases[] = {
        {"valid words", {{NTV2ChannelToTimecodeSource(1, false), ntv2::rp188Of({10, 20, 30, 12, false, 0}, rate)}},
         "10:20:30:12"},
        {"no RP188", {}, "00:00:00:00"},
        {"a seconds digit of twelve", {{NTV2ChannelToTimecodeSource(1, false), NTV2_RP188(0, 0x000C0003, 0x00010000)}},
         "00:00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vcard::BoardDescription board = ajaBoard(1, 2);
        board.inputs[0].source = vcard::SourceKind::Loopback;
        board.inputs[0].loopbackOutput = 1;
        AJAInput input(board);
        CNTV2Card output;
        ASSERT_TRUE(output.Open(0));
        ASSERT_TRUE(output.SetVideoFormat(1, false, false, 1)); // 1080i50
        ASSERT_TRUE(output.SetFrameBufferFormat(1, kNTV2FbfYuv8));
        CNTV2SignalRouter router;
        router.AddConnection(GetSDIOut2InputSelectEntry(), ntv2FrameStoreCrosspoint(1, false));
        ASSERT_TRUE(output.ApplySignalRoute(router, false));
        ASSERT_TRUE(output.AutoCirculateInitForOutput(1, 4, kNTV2AudioSystemNone));
        std::vector<uint8_t> picture(size_t(1920) * 2 * 1080, 0x50);
        AUTOCIRCULATE_TRANSFER transfer;
        transfer.SetVideoBuffer(picture.data(), uint32_t(picture.size()));
        transfer.SetOutputTimeCodes(c.sent);
        ASSERT_TRUE(output.AutoCirculateTransfer(1, transfer));
        ASSERT_TRUE(output.AutoCirculateStart(1));
        // The frame airs, and the card shows it again at every tick after.
        ASSERT_EQ(input.rig.board().advance(1), 1u);

        ASSERT_NO_FATAL_FAILURE(input.capture(ajaSettings(4, 5), 3));
        input.source->stop();
        for (const auto& frame : input.sink.frames()) {
            EXPECT_EQ(frame->videoBuffer()->data()[0], 0x50) << "not the aired picture";
            EXPECT_EQ(frame->getTimecode(1).toString(), c.carried);
        }
        output.Close();
    }
}

TEST(AJABaseInputSrc, OpenRefusesWhatTheCardCannotCapture)
{
    const struct {
        const char* name;
        int32_t channel;
        TessarayInputSrcSettings settings;
        bool can4K;
    } cases[] = {
        {"no card format for 2K", 0, ajaSettings(6, 0), true},
        {"RGB frame buffers", 0, ajaSettings(5, 2, 2, 3), true},
        {"4K on a card without", 0, ajaSettings(16, 2), false},
        {"4K format without links", 0, ajaSettings(16, 4), true},
        {"4K on link 2", 1, ajaSettings(16, 2), true},
        {"an input the card lacks", 5, ajaSettings(5, 2), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vcard::BoardDescription board = ajaBoard();
        board.aja.can4K = c.can4K;
        AJAInput input(board, c.channel);
        EXPECT_EQ(input.source->open(c.settings, &input.sink), TSY_E_FAIL);
        EXPECT_FALSE(input.source->isOpen());
    }
}

// The source follows the signal: loss stops AutoCirculate and clears streaming, the return of
// the configured format starts it again and frames go on with the signal's own pictures.
TEST(AJABaseInputSrc, SignalLossStopsCaptureUntilTheFormatReturns)
{
    vcard::BoardDescription board = ajaBoard();
    board.inputs[0].script = {{Kind::Loss, 4, 6, {}}};
    AJAInput input(board);
    ASSERT_NO_FATAL_FAILURE(input.capture(ajaSettings(5, 2), 2));

    // Streaming as the ticks go by: on, off through the loss, on again.
    std::vector<bool> streaming{input.source->isStreaming()};
    for (int i = 0; i < 40 && !(streaming.size() > 2 && streaming.back() && !streaming[streaming.size() - 2]); ++i) {
        ASSERT_NO_FATAL_FAILURE(input.tick());
        if (input.source->isStreaming() != streaming.back())
            streaming.push_back(input.source->isStreaming());
    }
    EXPECT_EQ(streaming, (std::vector<bool>{true, false, true}));
    const size_t before = input.sink.frameCount();
    ASSERT_NO_FATAL_FAILURE(input.tickUntil(before + 2));
    input.source->stop();
    EXPECT_FALSE(input.source->isStreaming());

    for (const auto& frame : input.sink.frames())
        EXPECT_GE(tickOf(*frame, "1080p25", vcard::PixelLayout::Uyvy8), 0) << "a frame without the signal's picture";
    EXPECT_EQ(input.sink.dropped(), 0);
    const auto calls = ntv2::recordedCalls(input.rig.board());
    const auto firstStart = std::find(calls.begin(), calls.end(), "AutoCirculateStart(0,0)");
    const auto stop = std::find(firstStart, calls.end(), "AutoCirculateStop(0,0)");
    EXPECT_NE(std::find(stop, calls.end(), "AutoCirculateStart(0,0)"), calls.end()) << "not started again";
}

TEST(AJABaseInputSrc, DetectedFormatNeedsTheDevicesTableEntry)
{
    for (bool known : {true, false}) {
        SCOPED_TRACE(known ? "known" : "not in the table");
        AJAInput input(ajaBoard());
        if (!known)
            input.owner.info().erase(1);
        DetectedFormat format;
        EXPECT_FALSE(input.source->getDetectedFormat(format));
        ASSERT_NO_FATAL_FAILURE(input.capture(ajaSettings(4, 5), 1));
        EXPECT_TRUE(input.source->isStreaming());
        EXPECT_EQ(input.source->getDetectedFormat(format), known);
        const DetectedFormat expected = known ? DetectedFormat{4, 5, 1, false} : DetectedFormat{};
        EXPECT_EQ(format.resolution, expected.resolution);
        EXPECT_EQ(format.frameRate, expected.frameRate);
        EXPECT_EQ(format.pixelFormat, expected.pixelFormat);
        EXPECT_EQ(format.flag, expected.flag);
    }
}

TEST(AJABaseInputSrc, StartStopAndCloseLeaveNoThreadOrSinkBehind)
{
    AJAInput input(ajaBoard());
    ASSERT_NO_FATAL_FAILURE(input.capture(ajaSettings(5, 2), 2));
    EXPECT_TRUE(input.source->isStarted());
    EXPECT_EQ(input.source->start(), TSY_E_FAIL);
    EXPECT_EQ(input.source->stop(), 0);
    EXPECT_FALSE(input.source->isStarted());
    EXPECT_FALSE(input.source->isStreaming());
    EXPECT_EQ(input.source->stop(), 0);

    // A new thread counts its frames from 0 again.
    const size_t before = input.sink.frameCount();
    ASSERT_EQ(input.source->start(), 0);
    ASSERT_NO_FATAL_FAILURE(input.tickUntil(before + 2));
    EXPECT_EQ(input.sink.frames()[before]->frameId(), 0u);

    // A closed source hands nothing more to its old sink, though its thread goes on.
    EXPECT_EQ(input.source->close(), 0);
    const size_t closed = input.sink.frameCount();
    input.tick(4);
    EXPECT_EQ(input.sink.frameCount(), closed);
    EXPECT_TRUE(input.source->isStarted());
    // The destructor stops the running thread.
    input.source.reset();
}

// The four links of a UHD picture: links 5-8 for the device's 4K source on channel 4.
TEST(AJABaseInputSrc, FourKPictureComesOverFourLinks)
{
    for (int32_t audioInput : {2, 0}) {
        SCOPED_TRACE(audioInput ? "audio on" : "audio off");
        AJAInput input(ajaBoard(8, 8), 4);
        ASSERT_NO_FATAL_FAILURE(input.capture(ajaSettings(16, 2, audioInput), 2));
        input.source->stop();
        EXPECT_TRUE(input.source->is4KMode());
        EXPECT_EQ(input.source->audioEnabled(), audioInput != 0);
        const auto frames = input.sink.frames();
        const int64_t first = tickOf(*frames[0], "2160p25", vcard::PixelLayout::Uyvy8);
        ASSERT_GE(first, 0);
        const auto reference =
            referenceFrame("2160p25", vcard::PixelLayout::Uyvy8, audioInput ? 8 : 0, uint64_t(first) + 1);
        EXPECT_TRUE(samePicture(*frames[1], *reference));
        ASSERT_TRUE(reference->timecode);
        EXPECT_EQ(frames[1]->getTimecode(1).toString(), reference->timecode->text());
        const auto audio = frames[1]->audioBuffer();
        if (audioInput) {
            ASSERT_TRUE(audio);
            const std::vector<uint8_t> tone = topThreeBytes(reference->audio);
            ASSERT_EQ(audio->usedLength(), tone.size());
            EXPECT_EQ(std::memcmp(audio->data(), tone.data(), tone.size()), 0);
        } else {
            EXPECT_FALSE(audio);
        }
    }
}

// What open programmes, in order: the channel (or the four links), the audio system, the routes
// and the AutoCirculate ring.
TEST(AJABaseInputSrc, OpenProgrammesTheCardChannelAudioRoutesAndRing)
{
    using Calls = std::vector<std::string>;
    using Routes = std::vector<CNTV2SignalRouter::Connection>;
    const struct {
        const char* name;
        int32_t channel;
        TessarayInputSrcSettings settings;
        bool bidirectional;
        Calls calls;
        Routes routes;
    } cases[] = {
        {"channel 1, AES 4 channels, connector turned to receive", 1, ajaSettings(4, 5, 5), true,
         {"EnableChannel(1)", "SetSDITransmitEnable(1,0)", "SetReference(2)", "SetVideoFormat(1,0,0,1)",
          "SetFrameBufferFormat(1,1,0)", "SetAudioSystemInputSource(1,1,1)", "SetNumberAudioChannels(4,1)",
          "SetAudioRate(0,1)", "SetAudioBufferSize(1,1)", "SetAudioLoopBack(0,1)", "ApplySignalRoute(0)",
          "Connect(2,2)", "AutoCirculateStop(1,0)", "AutoCirculateInitForInput(1,8,1,1,1)"},
         {{2, 2}}},
        {"channel 0, 10-bit, audio off: a ring without audio", 0, ajaSettings(5, 2, 0, 2), false,
         {"EnableChannel(0)", "SetReference(1)", "SetVideoFormat(10,0,0,0)", "SetFrameBufferFormat(0,0,0)",
          "SetAudioSystemInputSource(0,0,0)", "SetNumberAudioChannels(0,0)", "SetAudioRate(0,0)",
          "SetAudioBufferSize(1,0)", "SetAudioLoopBack(0,0)", "ApplySignalRoute(0)", "Connect(1,1)",
          "AutoCirculateStop(0,0)", "AutoCirculateInitForInput(0,8,8,1,1)"},
         {{1, 1}}},
        {"UHD on links 5-8, audio off", 4, ajaSettings(16, 2, 0), false,
         {"EnableChannel(4)", "SetFrameBufferFormat(4,1,0)", "SetMode(4,1,0)", "EnableChannel(5)",
          "SetFrameBufferFormat(5,1,0)", "SetMode(5,1,0)", "EnableChannel(6)", "SetFrameBufferFormat(6,1,0)",
          "SetMode(6,1,0)", "EnableChannel(7)", "SetFrameBufferFormat(7,1,0)", "SetMode(7,1,0)", "SetReference(8)",
          "SetVideoFormat(10,0,0,4)", "SetAudioSystemInputSource(4,0,4)", "SetNumberAudioChannels(0,4)",
          "SetAudioRate(0,4)", "SetAudioBufferSize(1,4)", "SetAudioLoopBack(0,4)", "ApplySignalRoute(1)",
          "Connect(5,69)", "Connect(6,70)", "Connect(7,73)", "Connect(8,74)", "StopAutoCirculate(14)",
          "StopAutoCirculate(15)", "StopAutoCirculate(16)", "StopAutoCirculate(17)",
          "InitAutoCirculate(14,0,4,1,4,0,1,0,0,0,0,0,0)"},
         {{5, 69}, {6, 70}, {7, 73}, {8, 74}}},
        {"UHD on links 1-4 with audio, turned to receive", 0, ajaSettings(16, 2, 2), true,
         {"EnableChannel(0)", "SetSDITransmitEnable(0,0)", "SetFrameBufferFormat(0,1,0)", "SetMode(0,1,0)",
          "EnableChannel(1)", "SetSDITransmitEnable(1,0)", "SetFrameBufferFormat(1,1,0)", "SetMode(1,1,0)",
          "EnableChannel(2)", "SetSDITransmitEnable(2,0)", "SetFrameBufferFormat(2,1,0)", "SetMode(2,1,0)",
          "EnableChannel(3)", "SetSDITransmitEnable(3,0)", "SetFrameBufferFormat(3,1,0)", "SetMode(3,1,0)",
          "SetReference(1)", "SetVideoFormat(10,0,0,0)", "SetAudioSystemInputSource(0,0,0)",
          "SetNumberAudioChannels(8,0)", "SetAudioRate(0,0)", "SetAudioBufferSize(1,0)", "SetAudioLoopBack(0,0)",
          "ApplySignalRoute(1)", "Connect(1,1)", "Connect(2,2)", "Connect(3,48)", "Connect(4,49)",
          "StopAutoCirculate(2)", "StopAutoCirculate(3)", "StopAutoCirculate(8)", "StopAutoCirculate(9)",
          "InitAutoCirculate(2,0,4,1,0,1,1,0,0,0,0,0,0)"},
         {{1, 1}, {2, 2}, {3, 48}, {4, 49}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vcard::BoardDescription board = ajaBoard(8, 8);
        board.aja.bidirectionalSdi = c.bidirectional;
        AJAInput input(board, c.channel);
        ntv2::clearRecordedCalls(input.rig.board());
        ASSERT_EQ(input.source->open(c.settings, &input.sink), 0);
        EXPECT_TRUE(input.source->isOpen());
        EXPECT_EQ(ntv2::recordedCalls(input.rig.board()), c.calls);
        EXPECT_EQ(ntv2::routes(input.rig.board()), c.routes);
    }
}

// A link format outside the quadrant table is compared as it is: a 1080i50 signal on the links
// of a UHD input never starts capture, though the source reports what it sees.
TEST(AJABaseInputSrc, FourKInputIgnoresASignalThatIsNoQuadrant)
{
    vcard::BoardDescription board = ajaBoard(8, 8);
    board.inputs[4].format = vcard::parseVideoFormat("1080i50");
    AJAInput input(board, 4);
    ASSERT_EQ(input.source->open(ajaSettings(16, 2), &input.sink), 0);
    ASSERT_EQ(input.source->start(), 0);
    ASSERT_NO_FATAL_FAILURE(input.tick(6));
    EXPECT_FALSE(input.source->isStreaming());
    EXPECT_EQ(input.sink.frameCount(), 0u);
    DetectedFormat format;
    EXPECT_TRUE(input.source->getDetectedFormat(format));
    EXPECT_EQ(format.resolution, 4);
    EXPECT_EQ(format.frameRate, 5);
    input.source->stop();
}
