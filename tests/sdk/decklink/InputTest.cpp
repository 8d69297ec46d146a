#include "TestRig.h"

#include "../../support/Waiting.h"

using decklink::ComPtr;
using dltest::query;

namespace {

struct Stream {
    ComPtr<IDeckLinkInput> input;
    ComPtr<dltest::InputRecorder> recorder;
};

// The n-th device the iterator lists.
ComPtr<IDeckLink> nthDevice(int n)
{
    IDeckLinkIterator* iterator = nullptr;
    EXPECT_EQ(CreateDeckLinkInstance(CLSID_CDeckLinkIterator, IID_IDeckLinkIterator, reinterpret_cast<void**>(&iterator)), S_OK);
    auto it = ComPtr<IDeckLinkIterator>::adopt(iterator);
    ComPtr<IDeckLink> device;
    for (int i = 0; i <= n; ++i) {
        IDeckLink* raw = nullptr;
        EXPECT_EQ(it->Next(&raw), S_OK);
        device = ComPtr<IDeckLink>::adopt(raw);
    }
    return device;
}

// Enables the input of the n-th device in `mode` with 2 channels of 16-bit audio and starts it.
Stream startInput(BMDDisplayMode mode, BMDTimeScale scale, BMDVideoInputFlags flags = 0, BMDPixelFormat format = bmdFormat8BitYUV,
                  int device = 0)
{
    Stream s;
    s.input = query<IDeckLinkInput>(nthDevice(device).get(), IID_IDeckLinkInput);
    s.recorder = ComPtr<dltest::InputRecorder>::adopt(new dltest::InputRecorder(scale));
    EXPECT_EQ(s.input->EnableVideoInput(mode, format, flags), S_OK);
    EXPECT_EQ(s.input->EnableAudioInput(bmdAudioSampleRate48kHz, bmdAudioSampleType16bitInteger, 2), S_OK);
    EXPECT_EQ(s.input->SetCallback(s.recorder.get()), S_OK);
    EXPECT_EQ(s.input->StartStreams(), S_OK);
    return s;
}

void finish(Stream& s)
{
    EXPECT_EQ(s.input->StopStreams(), S_OK);
    EXPECT_EQ(s.input->DisableAudioInput(), S_OK);
    EXPECT_EQ(s.input->DisableVideoInput(), S_OK);
    s.input->SetCallback(nullptr);
}

} // namespace

TEST(Input, ManualClockDeliversOneFramePerTickWithTimecodeAndAudioCadence)
{
    struct Case {
        BMDDisplayMode mode;
        BMDTimeScale scale;
        BMDTimeValue duration;
        const char* first;
        const char* atThree; // past a minute's start
        std::vector<long> samples;
    };
    const Case cases[] = {
        {bmdModeHD1080p2997, 30000, 1001, "00:00:59;27", "00:01:00;02", {1602, 1601, 1602, 1601, 1602}},
        {bmdModeHD1080p50, 50000, 1000, "00:00:59:27", "00:00:59:30", {960, 960, 960, 960, 960}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        auto board = dltest::manualBoard();
        board.inputs[0].startTimecode = "00:00:59:27";
        dltest::ActiveRig rig(board);
        auto s = startInput(c.mode, c.scale);
        const uint64_t ticks = 5; // a whole audio cadence
        EXPECT_EQ(rig.board().advance(ticks), ticks);
        finish(s);
        EXPECT_EQ(rig.board().advance(3), 0u); // nothing runs the clock any more
        const auto arrivals = s.recorder->taken();
        ASSERT_EQ(arrivals.size(), ticks);
        for (size_t k = 0; k < ticks; ++k) {
            const auto& a = arrivals[k];
            ASSERT_EQ(a.flags, bmdFrameFlagDefault);
            ASSERT_EQ(a.time, static_cast<BMDTimeValue>(k) * c.duration);
            ASSERT_EQ(a.duration, c.duration);
            ASSERT_EQ(a.samples, c.samples[k]) << k;
            ASSERT_TRUE(a.timecode && a.hasBytes);
            ASSERT_EQ(a.dropFrame, c.mode == bmdModeHD1080p2997);
        }
        EXPECT_EQ(arrivals[0].timecode, c.first);
        EXPECT_EQ(arrivals[3].timecode, c.atThree);
        EXPECT_EQ(arrivals[0].width, 1920);
        EXPECT_EQ(arrivals[0].rowBytes, 3840);
    }
}

TEST(Input, ScriptedLossSkipAndFormatChangeReachTheCallback)
{
    auto board = dltest::manualBoard();
    board.inputs[0].script = {{vcard::ScriptEvent::Kind::Skip, 2, 1, {}},
                              {vcard::ScriptEvent::Kind::Loss, 5, 3, {}},
                              {vcard::ScriptEvent::Kind::Format, 10, 0, *vcard::parseVideoFormat("1080i50")}};
    dltest::ActiveRig rig(board);
    auto s = startInput(bmdModeHD1080p25, 25000, bmdVideoInputEnableFormatDetection, bmdFormat10BitYUV);
    rig.board().advance(13);
    finish(s);
    const auto arrivals = s.recorder->taken();
    ASSERT_EQ(arrivals.size(), 12u); // tick 2 was lost by the card
    std::vector<BMDTimeValue> times;
    for (const auto& a : arrivals)
        times.push_back(a.time / 1000);
    EXPECT_EQ(times, (std::vector<BMDTimeValue>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    for (size_t i = 0; i < arrivals.size(); ++i) {
        const bool lost = (times[i] >= 5 && times[i] < 8) || times[i] >= 10;
        EXPECT_EQ(arrivals[i].flags, lost ? bmdFrameHasNoInputSource : bmdFrameFlagDefault) << times[i];
        EXPECT_EQ(arrivals[i].timecode.has_value(), !lost);
        EXPECT_EQ(arrivals[i].samples, 1920); // silence of the right length while lost
        EXPECT_EQ(arrivals[i].rowBytes, 5120);
    }
    std::lock_guard lock(s.recorder->mutex_);
    ASSERT_EQ(s.recorder->changes.size(), 1u); // once, however long the new format lasts
    EXPECT_EQ(s.recorder->changes[0].second, bmdModeHD1080i50);
    EXPECT_EQ(s.recorder->changes[0].first, bmdVideoInputDisplayModeChanged | bmdVideoInputFieldDominanceChanged);
}

TEST(Input, StopEndsDeliveryAndARestartBeginsAtStreamTimeZero)
{
    dltest::ActiveRig rig(dltest::manualBoard());
    auto s = startInput(bmdModeHD720p50, 50000);
    rig.board().advance(4);
    EXPECT_EQ(s.input->StopStreams(), S_OK);
    rig.board().advance(4); // the clock runs on for the enabled input, but nothing is delivered
    EXPECT_EQ(s.recorder->taken().size(), 4u);
    EXPECT_EQ(s.input->StartStreams(), S_OK);
    EXPECT_EQ(s.input->StartStreams(), E_ACCESSDENIED);
    rig.board().advance(2);
    const auto arrivals = s.recorder->taken();
    ASSERT_EQ(arrivals.size(), 6u);
    EXPECT_EQ(arrivals[4].time, 0);
    EXPECT_EQ(arrivals[5].time, 1000);
    BMDTimeValue now = 0, inFrame = 0, perFrame = 0;
    EXPECT_EQ(s.input->GetHardwareReferenceClock(50000, &now, &inFrame, &perFrame), S_OK);
    EXPECT_EQ(perFrame, 1000);
    EXPECT_EQ(now, 9 * 1000); // the tenth tick of the board's clock
    finish(s);
}

// The test signal's timecode is the board's: a new stream, even after the board's clock has
// stopped with the last stream, runs on from the last timecode sent, and every input of the
// board carries one timecode at one tick, however far apart their streams started.
TEST(Input, TimecodeRunsOnAcrossStreamsAndIsOneForEveryInputOfTheBoard)
{
    dltest::ActiveRig rig(dltest::manualBoard(2, 0));
    auto first = startInput(bmdModeHD1080p25, 25000);
    rig.board().advance(3);
    finish(first); // the board's clock stops with its last stream
    first = startInput(bmdModeHD1080p25, 25000);
    rig.board().advance(10);
    auto second = startInput(bmdModeHD1080p25, 25000, 0, bmdFormat8BitYUV, 1);
    rig.board().advance(2);
    finish(second);
    finish(first);
    const auto timecodes = [](dltest::InputRecorder& recorder) {
        std::vector<std::string> texts;
        for (const auto& a : recorder.taken())
            texts.push_back(a.timecode.value_or("none"));
        return texts;
    };
    const std::vector<std::string> firstSeen = timecodes(*first.recorder.get());
    ASSERT_EQ(firstSeen.size(), 12u);
    EXPECT_EQ(firstSeen.front(), "01:00:00:03");
    EXPECT_EQ(firstSeen.back(), "01:00:00:14");
    EXPECT_EQ(timecodes(*second.recorder.get()), (std::vector<std::string>{"01:00:00:13", "01:00:00:14"}));
}

TEST(Input, UnsupportedSettingsAndABusyPortAreRefused)
{
    dltest::ActiveRig rig(dltest::manualBoard());
    auto input = query<IDeckLinkInput>(dltest::firstDevice().get(), IID_IDeckLinkInput);
    BMDDisplayModeSupport support = 99;
    IDeckLinkDisplayMode* mode = nullptr;
    EXPECT_EQ(input->DoesSupportVideoMode(bmdModeHD1080i5994, bmdFormat10BitYUV, 0, &support, &mode), S_OK);
    EXPECT_EQ(support, bmdDisplayModeSupported);
    ASSERT_TRUE(mode);
    BMDTimeValue duration = 0;
    BMDTimeScale scale = 0;
    EXPECT_EQ(mode->GetFrameRate(&duration, &scale), S_OK);
    EXPECT_EQ(duration, 1001);
    EXPECT_EQ(scale, 30000);
    EXPECT_EQ(mode->GetFieldDominance(), bmdUpperFieldFirst);
    mode->Release();
    EXPECT_EQ(input->DoesSupportVideoMode(bmdModeHD1080p25, bmdFormat10BitRGB, 0, &support, &mode), S_OK);
    EXPECT_EQ(support, bmdDisplayModeNotSupported);
    EXPECT_EQ(mode, nullptr);
    EXPECT_EQ(input->DoesSupportVideoMode(bmdModeHD1080p25, bmdFormat8BitYUV, bmdVideoInputDualStream3D, &support, nullptr), S_OK);
    EXPECT_EQ(support, bmdDisplayModeNotSupported); // the board has no stereo inputs
    EXPECT_EQ(input->EnableVideoInput(bmdModeUnknown, bmdFormat8BitYUV, 0), E_INVALIDARG);
    EXPECT_EQ(input->EnableAudioInput(44100, bmdAudioSampleType16bitInteger, 2), E_INVALIDARG);
    EXPECT_EQ(input->EnableAudioInput(48000, bmdAudioSampleType16bitInteger, 6), E_INVALIDARG);
    EXPECT_EQ(input->StartStreams(), E_ACCESSDENIED); // no video enabled

    ASSERT_EQ(input->EnableVideoInput(bmdModeHD1080p25, bmdFormat8BitYUV, 0), S_OK);
    // Another client of the same connector (a device object from a second iterator) is refused.
    auto other = query<IDeckLinkInput>(dltest::firstDevice().get(), IID_IDeckLinkInput);
    EXPECT_EQ(other->EnableVideoInput(bmdModeHD1080p25, bmdFormat8BitYUV, 0), E_ACCESSDENIED);
    input->DisableVideoInput();
    EXPECT_EQ(other->EnableVideoInput(bmdModeHD1080p25, bmdFormat8BitYUV, 0), S_OK);
    other->DisableVideoInput();
}

TEST(Input, RealClockDeliversFramesInOrderAtWholeFrameStreamTimes)
{
    auto board = dltest::manualBoard();
    board.manualClock = false;
    dltest::ActiveRig rig(board);
    auto s = startInput(bmdModePAL, 25000);
    EXPECT_TRUE(waitWhileProgressing([&] { return s.recorder->taken().size() >= 3; },
                                     [&] { return s.recorder->taken().size(); }));
    finish(s);
    const auto arrivals = s.recorder->taken();
    ASSERT_GE(arrivals.size(), 3u);
    // A loaded machine may skip ticks, so stream times only rise, by whole frames.
    for (size_t i = 1; i < arrivals.size(); ++i) {
        EXPECT_GT(arrivals[i].time, arrivals[i - 1].time);
        EXPECT_EQ(arrivals[i].time % 1000, 0);
    }
}
