// The output-streamer sink: it drives its card output with the node, primes a DeckLink output
// with three black frames (with silence) and copies each picture into a device frame of the output. One output
// here is the DeckLink facade's over the virtual card, where the test reads the aired pictures
// back; the others record what they are given.

#include "sdk/decklink/DeckLinkAPI.h" // first: the card's fourCC helper under its own name

#include "filter/OutputStreamerFilter.h"

#include "FilterTestSupport.h"
#include "PictureFrames.h"
#include "../sdk/decklink/TestRig.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "sdk/vcard/MemoryCapture.h"
#include "utils/PixelValues.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kDeckLink = 2;
constexpr int32_t kAja = 4;
constexpr uint32_t kV210Pitch = 5120; // 1080 lines of v210

TessarayOutputStreamerSettings hd1080p25V210()
{
    TessarayOutputStreamerSettings settings;
    settings.resolution = TsyResolution::HD1080p;
    settings.frameRate = TsyRate::Fps25;
    settings.pixelFormat = TsyPixelFormat::YUV10;
    settings.audioChannels = 2;
    return settings;
}

// What every test output shares: a record of the frames sent and the calls made.
class RecordingStreamer : public TessarayOutputStreamer {
public:
    explicit RecordingStreamer(int32_t vendor)
        : TessarayOutputStreamer(0, 0, vendor, 0)
    {
    }

    int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback) override
    {
        ++opens;
        TessarayOutputStreamer::open(settings, callback);
        return openResult;
    }
    int32_t sendFrame(std::shared_ptr<TessarayFrame> frame) override
    {
        sent.push_back(frame);
        return 0;
    }
    int32_t flush() override { return 0; }
    int32_t run() override
    {
        running = true;
        return 0;
    }
    int32_t stop() override
    {
        running = false;
        return 0;
    }
    bool isRunning() override { return running; }
    TessarayVideoFrameBuffer* allocVideoFrame() override
    {
        ++deviceFramesLent;
        return new TessarayVideoFrameBuffer(new uint8_t[size_t(kV210Pitch) * 1080], 1080, kV210Pitch, nullptr, false, nullptr);
    }
    void freeVideoFrame(TessarayVideoFrameBuffer* frame) override
    {
        --deviceFramesLent;
        if (!isOpen())
            ++freedWhileClosed;
        delete[] frame->data();
        delete frame;
    }

    std::vector<std::shared_ptr<TessarayFrame>> sent;
    int opens = 0;
    int32_t openResult = 0;
    bool running = false;
    int deviceFramesLent = 0;
    int freedWhileClosed = 0;
};

// A DeckLink output in its least form over the card facade: device frames are the card's own
// frames, and every frame sent is scheduled one frame time after the one before.
class FacadeStreamer final : public RecordingStreamer {
public:
    FacadeStreamer()
        : RecordingStreamer(kDeckLink)
        , m_output(dltest::query<IDeckLinkOutput>(dltest::firstDevice().get(), IID_IDeckLinkOutput))
    {
    }
    // Device frames go back to the output that lent them, while it is still whole.
    ~FacadeStreamer() override { sent.clear(); }

    int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback) override
    {
        RecordingStreamer::open(settings, callback);
        return m_output->EnableVideoOutput(bmdModeHD1080p25, 0) == S_OK ? 0 : -1;
    }
    int32_t close() override
    {
        m_output->DisableVideoOutput();
        return TessarayOutputStreamer::close();
    }
    int32_t run() override { return m_output->StartScheduledPlayback(0, 25000, 1.0) == S_OK ? 0 : -1; }
    int32_t stop() override { return m_output->StopScheduledPlayback(0, nullptr, 25000) == S_OK ? 0 : -1; }
    int32_t sendFrame(std::shared_ptr<TessarayFrame> frame) override
    {
        RecordingStreamer::sendFrame(frame);
        auto* device = dynamic_cast<DeviceFrame*>(frame->videoBuffer().get());
        if (!device)
            return -1;
        const BMDTimeValue at = 1000 * m_scheduled++;
        return m_output->ScheduleVideoFrame(device->card.get(), at, 1000, 25000) == S_OK ? 0 : -1;
    }
    TessarayVideoFrameBuffer* allocVideoFrame() override
    {
        IDeckLinkMutableVideoFrame* frame = nullptr;
        if (m_output->CreateVideoFrame(1920, 1080, kV210Pitch, bmdFormat10BitYUV, 0, &frame) != S_OK)
            return nullptr;
        return new DeviceFrame(decklink::ComPtr<IDeckLinkMutableVideoFrame>::adopt(frame));
    }
    void freeVideoFrame(TessarayVideoFrameBuffer* frame) override { delete frame; }

private:
    struct DeviceFrame final : TessarayVideoFrameBuffer {
        explicit DeviceFrame(decklink::ComPtr<IDeckLinkMutableVideoFrame> frame)
            : TessarayVideoFrameBuffer(bytesOf(frame.get()), 1080, kV210Pitch, nullptr, false, nullptr)
            , card(std::move(frame))
        {
        }
        static void* bytesOf(IDeckLinkMutableVideoFrame* frame)
        {
            void* bytes = nullptr;
            frame->GetBytes(&bytes);
            return bytes;
        }
        decklink::ComPtr<IDeckLinkMutableVideoFrame> card;
    };

    decklink::ComPtr<IDeckLinkOutput> m_output;
    BMDTimeValue m_scheduled = 0;
};

// A v210 picture whose words differ from frame to frame (the bits above the samples clear).
std::shared_ptr<TessarayFrame> v210Frame(uint64_t id)
{
    auto picture = pictureBuffer(1080, kV210Pitch);
    auto* words = reinterpret_cast<uint32_t*>(picture->data());
    for (size_t i = 0; i < picture->size() / 4; ++i)
        words[i] = static_cast<uint32_t>((i * 2654435761u + id * 97) & 0x3FFFFFFF);
    return std::make_shared<TessarayFrame>(id, picture, nullptr);
}

TEST(OutputStreamerFilter, PlaysThreeBlackFramesThenThePushedPicturesToTheCard)
{
    dltest::ActiveRig rig(dltest::manualBoard(0, 1));
    auto ring = std::make_shared<vcard::MemoryCapture>(16);
    rig.board().output(0).setSink(ring);
    FacadeStreamer streamer;
    auto filter = createOutputStreamerFilter(&streamer, nullptr, "Out1");
    const OutputStreamerFilterSettings settings(hd1080p25V210());
    ASSERT_TRUE(filter->open(&settings));
    ASSERT_TRUE(filter->run());

    std::vector<std::shared_ptr<TessarayFrame>> pushed;
    for (uint64_t id = 1; id <= 4; ++id) {
        pushed.push_back(v210Frame(id));
        ASSERT_TRUE(filter->push(pushed.back()));
    }
    rig.board().advance(7);
    const auto aired = ring->frames();
    ASSERT_EQ(aired.size(), 7u);

    std::vector<uint8_t> black(size_t(kV210Pitch) * 1080);
    fillBlack(black.data(), black.size(), TsyPixelFormat::YUV10);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(aired[k]->video == black) << "frame " << k;
        EXPECT_EQ(streamer.sent[k], streamer.sent[0]); // one black frame, sent three times
    }
    const auto& blackFrame = *streamer.sent[0];
    EXPECT_EQ(blackFrame.frameId(), 0u);
    EXPECT_EQ(blackFrame.timecodeKey(), 1);
    EXPECT_EQ(blackFrame.getTimecode(1).toFrames(), 0u);
    EXPECT_EQ(blackFrame.getTimecode(1).tcBase, 30);
    // A frame's worth of silence, or the card would air every later frame's sound early.
    const auto silence = blackFrame.audioBuffer();
    ASSERT_NE(silence, nullptr);
    EXPECT_EQ(silence->sampleCount(), 1920u);
    EXPECT_EQ(int32_t(silence->channelCount()), settings.settings.audioChannels);
    EXPECT_TRUE(std::all_of(silence->data(), silence->data() + silence->size(), [](uint8_t b) { return b == 0; }));
    for (size_t k = 0; k < 4; ++k) {
        const auto& picture = *pushed[k]->videoBuffer();
        EXPECT_TRUE(std::equal(picture.data(), picture.data() + picture.size(), aired[3 + k]->video.begin()))
            << "frame " << k;
        EXPECT_NE(streamer.sent[3 + k], pushed[k]); // a copy in a device frame; the input is not changed
        EXPECT_EQ(streamer.sent[3 + k]->frameId(), pushed[k]->frameId());
    }
    ASSERT_TRUE(filter->stop());
    ASSERT_TRUE(filter->close());
}

TEST(OutputStreamerFilter, SendsWhatHasNoPictureAsItIsAndPushesWhileNotRunning)
{
    RecordingStreamer streamer(kDeckLink);
    auto filter = createOutputStreamerFilter(&streamer, nullptr, "Out1");
    const OutputStreamerFilterSettings settings(hd1080p25V210());
    ASSERT_TRUE(filter->open(&settings));
    auto audioOnly = std::make_shared<TessarayFrame>(9);
    ASSERT_TRUE(filter->push(audioOnly)); // Open, not Running: sent all the same
    ASSERT_TRUE(filter->push(v210Frame(10)));
    ASSERT_EQ(streamer.sent.size(), 2u);
    EXPECT_EQ(streamer.sent[0], audioOnly);
    EXPECT_EQ(streamer.sent[1]->frameId(), 10u);
    streamer.sent.clear();
    ASSERT_TRUE(filter->close());
    EXPECT_EQ(streamer.deviceFramesLent, 0); // the black frame and the copies went back
}

// An output may give up its device frames when it closes; the black frame goes back before.
TEST(OutputStreamerFilter, GivesTheBlackFrameBackBeforeTheOutputCloses)
{
    RecordingStreamer streamer(kDeckLink);
    auto filter = createOutputStreamerFilter(&streamer, nullptr, "Out1");
    const OutputStreamerFilterSettings settings(hd1080p25V210());
    ASSERT_TRUE(filter->open(&settings));
    ASSERT_TRUE(filter->run());
    ASSERT_EQ(streamer.sent.size(), 3u);
    ASSERT_TRUE(filter->stop());
    streamer.sent.clear(); // the stopped output lets go of what it had queued
    ASSERT_TRUE(filter->close());
    EXPECT_EQ(streamer.deviceFramesLent, 0);
    EXPECT_EQ(streamer.freedWhileClosed, 0);
}

TEST(OutputStreamerFilter, OtherOutputsGetTheFramesThemselves)
{
    RecordingStreamer streamer(kAja);
    auto filter = createOutputStreamerFilter(&streamer, nullptr, "Out2");
    const OutputStreamerFilterSettings settings(hd1080p25V210());
    ASSERT_TRUE(filter->open(&settings));
    ASSERT_TRUE(filter->run());
    EXPECT_TRUE(streamer.running);
    auto frame = v210Frame(1);
    ASSERT_TRUE(filter->push(frame));
    ASSERT_EQ(streamer.sent.size(), 1u); // no black frames
    EXPECT_EQ(streamer.sent[0], frame);
    EXPECT_EQ(streamer.deviceFramesLent, 0);
    ASSERT_TRUE(filter->stop());
    EXPECT_FALSE(streamer.running);
}

TEST(OutputStreamerFilter, RefusesAndLeavesTheOutputAlone)
{
    RecordingStreamer streamer(kDeckLink);
    auto filter = createOutputStreamerFilter(&streamer, nullptr, "Out1");
    LogCapture log;
    TessarayFilterSettings other;
    EXPECT_FALSE(filter->open(&other));
    EXPECT_EQ(filter->state(), FilterState::Open);
    EXPECT_EQ(streamer.opens, 0);
    const OutputStreamerFilterSettings settings(hd1080p25V210());
    EXPECT_FALSE(filter->open(&settings)); // not Idle: the output is left alone
    EXPECT_EQ(streamer.opens, 0);
    ASSERT_TRUE(filter->close());

    streamer.openResult = -5;
    EXPECT_FALSE(filter->open(&settings));
    EXPECT_EQ(streamer.opens, 1);
    EXPECT_FALSE(filter->stop());
    const std::string text = log.text();
    EXPECT_EQ(countOf(text, "Out1: invalid streamer settings passed!"), 1);
    EXPECT_EQ(countOf(text, "Out1: failed to open output streamer!"), 1);
}

} // namespace
