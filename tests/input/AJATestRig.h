#pragma once
// An AJA input source on a one-board virtual rig of maker "aja" with a manual clock, the card
// owner it captures through, and the test signal its frames are compared with.

#include "InputTestSupport.h"

#include "../videoio/DeckLinkRig.h"

#include "sdk/ntv2/NTV2.h"
#include "sdk/ntv2/NTV2CardState.h"
#include "sdk/vcard/TestSignalSource.h"

#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "input/AJABaseInputSrc.h"
#include "videoio/AJACardOwner.h"

#include <algorithm>
#include <cstring>

namespace inputtest {

// The formats the tests use, as the device's tables would give them.
inline const std::map<uint32_t, AJAFormatInfo>& ajaTestFormats()
{
    static const std::map<uint32_t, AJAFormatInfo> formats = {
        {1, {4, 5, false}},  // 1080i50
        {2, {4, 6, false}},  // 1080i59.94
        {4, {3, 6, false}},  // 720p59.94
        {10, {5, 2, false}}, // 1080p25
        {17, {3, 5, false}}, // 720p50
        {28, {5, 2, true}},  // 1080psf25
        {85, {16, 2, false}}, // UHD p25
        {82, {16, 4, false}}, // stands for a 4K format without quadrant links
    };
    return formats;
}

class TestCardOwner final : public AJACardOwner {
public:
    TestCardOwner() : m_info(ajaTestFormats()) { EXPECT_TRUE(m_card.Open(0)); }
    ~TestCardOwner() override { m_card.Close(); }

    CNTV2Card& card() override { return m_card; }
    const std::map<uint32_t, AJAFormatInfo>& formatInfo() const override { return m_info; }
    uint32_t getAJAVideoFormat(int32_t resolution, int32_t frameRate, bool psf) const override
    {
        for (const auto& [format, info] : ajaTestFormats())
            if (info == AJAFormatInfo{resolution, frameRate, psf})
                return format;
        return 0;
    }
    // The source takes its mode from the resolution it is opened with.
    bool is4KMode() const override { return false; }
    // What the source may look formats up in (a test may take entries away).
    std::map<uint32_t, AJAFormatInfo>& info() { return m_info; }

private:
    CNTV2Card m_card;
    std::map<uint32_t, AJAFormatInfo> m_info;
};

// Card settings: SDI, the pixel format, the audio input (2: SDI 8 channels).
inline TessarayInputSrcSettings ajaSettings(int32_t resolution, int32_t frameRate, int32_t audioInput = 2,
                                            int32_t pixelFormat = 1)
{
    return TessarayInputSrcSettings(resolution, frameRate, false, pixelFormat, 0, audioInput, 0x8001, 1, 0, {}, {},
                                    0, 0, 0, 21, false);
}

inline vcard::BoardDescription ajaBoard(int inputs = 4, int outputs = 4)
{
    vcard::BoardDescription board;
    board.maker = "aja";
    board.manualClock = true;
    board.inputs.resize(size_t(inputs));
    board.outputs.resize(size_t(outputs));
    return board;
}

struct AJAInput {
    explicit AJAInput(vcard::BoardDescription board, int32_t channelIndex = 0)
        : rig(vcard::RigDescription{{std::move(board)}}),
          videoAllocator(std::make_shared<TessarayMediaAllocator>(6220800, 4096, 5)),
          audioAllocator(std::make_shared<TessarayMediaAllocator>(256256, 4096, 5)),
          source(std::make_shared<AJABaseInputSrc>(0, channelIndex, owner, videoAllocator, audioAllocator)),
          channel(channelIndex)
    {
    }
    ~AJAInput() { source.reset(); }

    // Ticks the board once its capture thread waits for the next frame, and lets the thread
    // take what it can (it leaves one frame in the card's ring).
    void tick(uint64_t n = 1)
    {
        for (uint64_t i = 0; i < n; ++i) {
            ntv2::waitForInterruptWaiters(rig.board(), 1);
            ASSERT_EQ(rig.board().advance(1), 1u) << "the board's clock does not run";
            ASSERT_TRUE(spinUntil([&] { return ringLevel() <= 1 && ntv2::interruptWaiters(rig.board()) >= 1; }));
        }
    }
    uint32_t ringLevel()
    {
        AUTOCIRCULATE_STATUS status;
        if (channel == 4)
            owner.card().GetAutoCirculate(14, status);
        else
            owner.card().AutoCirculateGetStatus(NTV2Channel(channel), status);
        return status.GetBufferLevel();
    }
    // Opens, starts and ticks until `frames` frames arrived.
    void capture(const TessarayInputSrcSettings& settings, size_t frames)
    {
        ASSERT_EQ(source->open(settings, &sink), 0);
        ASSERT_EQ(source->start(), 0);
        tickUntil(frames);
    }
    // Ticks until `frames` frames arrived; fails when many ticks bring none.
    void tickUntil(size_t frames)
    {
        for (int idle = 0; sink.frameCount() < frames; ++idle) {
            const size_t before = sink.frameCount();
            tick();
            if (sink.frameCount() > before)
                idle = 0;
            ASSERT_LT(idle, 20) << "ticks bring no frame";
        }
    }

    videoiotest::ActiveRig rig;
    TestCardOwner owner;
    std::shared_ptr<TessarayMediaAllocator> videoAllocator;
    std::shared_ptr<TessarayMediaAllocator> audioAllocator;
    RecordingSink sink;
    std::shared_ptr<AJABaseInputSrc> source;
    int32_t channel;
};

// The test signal of `tick` as the board sends it.
inline vcard::CardFramePtr referenceFrame(const std::string& format, vcard::PixelLayout layout,
                                          uint32_t audioChannels, uint64_t tick,
                                          const std::string& startTimecode = "01:00:00:00")
{
    vcard::TestSignalSource signal(startTimecode);
    vcard::FrameRequest request;
    request.format = *vcard::parseVideoFormat(format);
    request.layout = layout;
    request.audioChannels = audioChannels;
    request.tick = tick;
    request.signalTick = tick;
    return signal.render(request);
}

inline bool samePicture(const TessarayFrame& frame, const vcard::CardFrame& reference)
{
    const auto& video = frame.videoBuffer();
    return video && video->size() >= reference.video.size()
        && std::memcmp(video->data(), reference.video.data(), reference.video.size()) == 0;
}

} // namespace inputtest
