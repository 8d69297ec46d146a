#include "TestRig.h"

#include "../../support/TempFolder.h"
#include "../../support/RunTool.h"
#include "sdk/vcard/DiskCapture.h"
#include "sdk/vcard/MemoryCapture.h"

#include <cstring>

using decklink::ComPtr;
using dltest::query;

namespace {

struct Playout {
    ComPtr<IDeckLinkOutput> output;
    ComPtr<dltest::OutputRecorder> recorder;
};

Playout enableOutput(BMDDisplayMode mode)
{
    Playout p;
    p.output = query<IDeckLinkOutput>(dltest::firstDevice().get(), IID_IDeckLinkOutput);
    p.recorder = ComPtr<dltest::OutputRecorder>::adopt(new dltest::OutputRecorder());
    EXPECT_EQ(p.output->EnableVideoOutput(mode, bmdVideoOutputRP188), S_OK);
    EXPECT_EQ(p.output->EnableAudioOutput(48000, bmdAudioSampleType16bitInteger, 2, bmdAudioOutputStreamTimestamped), S_OK);
    EXPECT_EQ(p.output->SetScheduledFrameCompletionCallback(p.recorder.get()), S_OK);
    EXPECT_EQ(p.output->SetAudioCallback(p.recorder.get()), S_OK);
    return p;
}

// A frame whose every byte is `fill`, carrying timecode 10:00:00:k.
ComPtr<IDeckLinkMutableVideoFrame> makeFrame(IDeckLinkOutput* output, uint8_t fill, uint8_t k)
{
    IDeckLinkMutableVideoFrame* raw = nullptr;
    EXPECT_EQ(output->CreateVideoFrame(1920, 1080, 5120, bmdFormat10BitYUV, bmdFrameFlagDefault, &raw), S_OK);
    auto frame = ComPtr<IDeckLinkMutableVideoFrame>::adopt(raw);
    void* bytes = nullptr;
    frame->GetBytes(&bytes);
    std::memset(bytes, fill, 5120 * 1080);
    frame->SetTimecodeFromComponents(bmdTimecodeRP188VITC1, 10, 0, 0, k, bmdTimecodeIsDropFrame);
    return frame;
}

void close(Playout& p)
{
    p.output->SetScheduledFrameCompletionCallback(nullptr);
    p.output->SetAudioCallback(nullptr);
    EXPECT_EQ(p.output->DisableAudioOutput(), S_OK);
    EXPECT_EQ(p.output->DisableVideoOutput(), S_OK);
}

} // namespace

TEST(Output, ScheduledFramesAirOnePerTickAndEachCompletesOnce)
{
    dltest::ActiveRig rig(dltest::manualBoard(0, 1));
    auto ring = std::make_shared<vcard::MemoryCapture>(8);
    rig.board().output(0).setSink(ring);
    auto p = enableOutput(bmdModeHD1080i5994);
    std::vector<int16_t> tone(1602 * 2 * 5, 0);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(i % 2 ? -1000 : 1000);
    uint32_t written = 0;
    EXPECT_EQ(p.output->ScheduleAudioSamples(tone.data(), 8008, 0, 48000, &written), S_OK);
    EXPECT_EQ(written, 8008u);
    for (uint8_t k = 0; k < 5; ++k)
        EXPECT_EQ(p.output->ScheduleVideoFrame(makeFrame(p.output.get(), static_cast<uint8_t>(0x10 + k), k).get(),
                                               k * 1001, 1001, 30000),
                  S_OK);
    rig.board().advance(2); // before playback: no picture, the client is asked to pre-roll audio
    EXPECT_EQ(ring->captured(), 0u);
    BMDTimeValue streamTime = -1;
    double speed = -1;
    EXPECT_EQ(p.output->GetScheduledStreamTime(30000, &streamTime, &speed), S_OK);
    EXPECT_EQ(streamTime, 0);
    EXPECT_EQ(speed, 0.0);
    EXPECT_EQ(p.output->StartScheduledPlayback(0, 30000, 1.0), S_OK);
    bool running = false;
    EXPECT_EQ(p.output->IsScheduledPlaybackRunning(&running), S_OK);
    EXPECT_TRUE(running);
    rig.board().advance(6); // five frames, then the last one stays on screen
    const auto frames = ring->frames();
    ASSERT_EQ(frames.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const uint8_t shown = static_cast<uint8_t>(0x10 + std::min<size_t>(k, 4));
        EXPECT_EQ(frames[k]->video[100], shown);
        ASSERT_TRUE(frames[k]->timecode);
        EXPECT_EQ(frames[k]->timecode->frames, std::min<size_t>(k, 4));
        EXPECT_TRUE(frames[k]->timecode->dropFrame);
        EXPECT_EQ(frames[k]->audioSampleFrames(), vcard::audioSamplesForFrame({30000, 1001}, k));
    }
    EXPECT_EQ(frames[0]->audio[0], 1000 << 16);
    EXPECT_EQ(frames[5]->audio[0], 0); // the client sent audio for five frames only
    EXPECT_EQ(rig.board().output(0).stats().repeated, 1u);
    {
        std::lock_guard lock(p.recorder->mutex_);
        EXPECT_EQ(p.recorder->results, std::vector<BMDOutputFrameCompletionResult>(4, bmdOutputFrameCompleted));
        EXPECT_EQ(p.recorder->prerolls, 2);
        EXPECT_EQ(p.recorder->renders, 6);
    }
    EXPECT_EQ(p.output->GetScheduledStreamTime(30000, &streamTime, &speed), S_OK);
    EXPECT_EQ(streamTime, 6 * 1001) << "the display time of the next tick";
    EXPECT_EQ(speed, 1.0);
    BMDTimeValue stoppedAt = 0;
    EXPECT_EQ(p.output->StopScheduledPlayback(0, &stoppedAt, 30000), S_OK);
    EXPECT_EQ(stoppedAt, 6 * 1001);
    rig.board().advance(1);
    {
        std::lock_guard lock(p.recorder->mutex_);
        EXPECT_EQ(p.recorder->results.size(), 5u); // the frame on screen completes too
        EXPECT_EQ(p.recorder->stopped, 1);
    }
    close(p);
}

TEST(Output, FramesInThePastAreDroppedAndTheQueueIsBounded)
{
    dltest::ActiveRig rig(dltest::manualBoard(0, 1));
    auto p = enableOutput(bmdModeHD1080p25);
    IDeckLinkMutableVideoFrame* raw = nullptr;
    ASSERT_EQ(p.output->CreateVideoFrame(1920, 1080, 5120, bmdFormat10BitYUV, 0, &raw), S_OK);
    auto frame = ComPtr<IDeckLinkMutableVideoFrame>::adopt(raw);
    EXPECT_EQ(p.output->CreateVideoFrame(1280, 720, 100, bmdFormat10BitYUV, 0, &raw), E_OUTOFMEMORY); // rows too short
    IDeckLinkMutableVideoFrame* small = nullptr;
    ASSERT_EQ(p.output->CreateVideoFrame(1280, 720, 3456, bmdFormat10BitYUV, 0, &small), S_OK);
    EXPECT_EQ(p.output->ScheduleVideoFrame(small, 0, 1000, 25000), E_INVALIDARG); // not the enabled mode's size
    small->Release();
    HRESULT hr = S_OK;
    int accepted = 0;
    for (int k = 0; k < 40 && hr == S_OK; ++k) {
        hr = p.output->ScheduleVideoFrame(frame.get(), (k + 2) * 1000, 1000, 25000);
        accepted += hr == S_OK;
    }
    EXPECT_EQ(hr, E_OUTOFMEMORY);
    EXPECT_EQ(accepted, 24);
    EXPECT_EQ(p.output->ScheduleVideoFrame(frame.get(), 2000, 1000, 25000), E_OUTOFMEMORY);
    EXPECT_EQ(p.output->StartScheduledPlayback(5000, 25000, 1.0), S_OK); // starts after the first three
    rig.board().advance(1);
    {
        std::lock_guard lock(p.recorder->mutex_);
        EXPECT_EQ(p.recorder->results, std::vector<BMDOutputFrameCompletionResult>(3, bmdOutputFrameDropped));
    }
    EXPECT_EQ(p.output->StopScheduledPlayback(0, nullptr, 25000), S_OK);
    rig.board().advance(1);
    {
        std::lock_guard lock(p.recorder->mutex_);
        EXPECT_EQ(p.recorder->results.size(), 24u); // shown, flushed or dropped: every frame once
        EXPECT_EQ(std::count(p.recorder->results.begin(), p.recorder->results.end(), bmdOutputFrameFlushed), 20);
    }
    close(p);
}

TEST(Output, AiredFramesDumpToFilesThatFfprobeOpens)
{
    TempFolder temp;
    dltest::ActiveRig rig(dltest::manualBoard(0, 1));
    auto disk = std::make_shared<vcard::DiskCapture>(temp.path(), "b0o0");
    rig.board().output(0).setSink(disk);
    auto p = enableOutput(bmdModeHD1080p2997);
    for (uint8_t k = 0; k < 3; ++k)
        p.output->ScheduleVideoFrame(makeFrame(p.output.get(), 0x40, k).get(), k * 1001, 1001, 30000);
    p.output->StartScheduledPlayback(0, 30000, 1.0);
    rig.board().advance(4);
    p.output->StopScheduledPlayback(0, nullptr, 30000);
    close(p);
    const auto files = disk->files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(runTool("ffprobe -v error -f v210 -video_size 1920x1080 -count_frames -show_entries"
                                    " stream=codec_name,width,height,nb_read_frames -of csv=p=0 " + files[0]),
              "v210,1920,1080,4\n");
    EXPECT_EQ(runTool("ffprobe -v error -show_entries stream=codec_name,sample_rate,channels,duration_ts"
                                    " -of csv=p=0 " + files[1]),
              "pcm_s32le,48000,2,6406\n"); // 1602 + 1601 + 1602 + 1601
}

TEST(Output, LoopbackCarriesTheAiredPictureToAnInput)
{
    auto board = dltest::manualBoard(1, 1);
    board.inputs[0].source = vcard::SourceKind::Loopback;
    dltest::ActiveRig rig(board);
    auto device = dltest::firstDevice();
    auto output = query<IDeckLinkOutput>(device.get(), IID_IDeckLinkOutput);
    auto input = query<IDeckLinkInput>(device.get(), IID_IDeckLinkInput);
    auto recorder = ComPtr<dltest::InputRecorder>::adopt(new dltest::InputRecorder(30000));
    ASSERT_EQ(output->EnableVideoOutput(bmdModeHD1080p2997, 0), S_OK);
    ASSERT_EQ(input->EnableVideoInput(bmdModeHD1080p2997, bmdFormat10BitYUV, 0), S_OK);
    input->SetCallback(recorder.get());
    input->StartStreams();
    output->ScheduleVideoFrame(makeFrame(output.get(), 0x22, 7).get(), 0, 1001, 30000);
    output->StartScheduledPlayback(0, 30000, 1.0);
    rig.board().advance(3);
    input->StopStreams();
    output->StopScheduledPlayback(0, nullptr, 30000);
    input->DisableVideoInput();
    output->DisableVideoOutput();
    const auto arrivals = recorder->taken();
    ASSERT_EQ(arrivals.size(), 3u);
    // Inputs and outputs of one tick run side by side: the aired picture is seen from the next tick on.
    EXPECT_EQ(arrivals[2].flags, bmdFrameFlagDefault);
    EXPECT_EQ(arrivals[2].timecode, "10:00:00;07");
}

// Without sound, a tick that finds nothing new airs the frame on screen again as it is, black
// before the first: nothing is copied, and every repeat is counted.
TEST(Output, WithoutSoundTheFrameOnScreenIsAiredAgainUncopied)
{
    dltest::ActiveRig rig(dltest::manualBoard(0, 1));
    auto ring = std::make_shared<vcard::MemoryCapture>(8);
    rig.board().output(0).setSink(ring);
    auto output = query<IDeckLinkOutput>(dltest::firstDevice().get(), IID_IDeckLinkOutput);
    ASSERT_EQ(output->EnableVideoOutput(bmdModeHD1080p25, bmdVideoOutputRP188), S_OK);
    ASSERT_EQ(output->StartScheduledPlayback(0, 25000, 1.0), S_OK);
    rig.board().advance(2);
    ASSERT_EQ(output->ScheduleVideoFrame(makeFrame(output.get(), 0x40, 0).get(), 2000, 1000, 25000), S_OK);
    rig.board().advance(3);
    const auto frames = ring->frames();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[1], frames[0]) << "black, aired again";
    EXPECT_NE(frames[2], frames[1]);
    EXPECT_EQ(frames[2]->video[100], 0x40);
    EXPECT_EQ(frames[3], frames[2]);
    EXPECT_EQ(frames[4], frames[2]);
    EXPECT_EQ(rig.board().output(0).stats().repeated, 4u) << "every tick but the new frame's";
    EXPECT_EQ(output->StopScheduledPlayback(0, nullptr, 25000), S_OK);
    EXPECT_EQ(output->DisableVideoOutput(), S_OK);
}
