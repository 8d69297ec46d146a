// What every reader keeps of the reader contract, on the smallest reader that leaves the base
// class its defaults and its release of page-pool buffers, and on the still-image reader.

#include "readers/TessarayGDIReader.h"
#include "readers/TessarayMediaFileReader.h"

#include "buffers/PagePool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One frame of 4 audio samples in 2 channels, read into page-pool blocks by the base class's
// helpers; `close` only marks the clip closed.
class SmallestReader : public TessarayMediaFileReader {
public:
    bool open(const std::string&) override { return m_open = true; }
    void close() override { m_open = false; }
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode*, bool, bool) override
    {
        if (!video || !m_open || frameIndex >= getNumFrames())
            return false;
        *video = newVideoBuffer(1000);
        if (audio)
            *audio = newAudioBuffer(2, 4, 3);
        return *video != nullptr;
    }
    uint32_t getNumFrames() override { return 1; }
    int32_t getNumAudioChannels() override { return 2; }
    int32_t getNumVideoChannels() override { return 1; }
    TessarayCodec getCodec() override { return TsyCodec::Uncompressed; }
    TessarayWrapper getWrappingFormat() override { return TsyWrapper::MOV; }
    TessarayResolution_t getResolution() override { return TsyResolution::PAL; }
    TessarayFramerate_t getFrameRate() override { return TsyRate::Fps50; }
    TessarayPixelFormat_t getPixelFormat() override { return TsyPixelFormat::YUV8; }
    bool isInterlaced() override { return true; }
    bool getCodecInfo(int32_t&, int32_t&) override { return m_open; }
    bool getVideoFormat(TessarayResolution_t&, TessarayFramerate_t&, TessarayPixelFormat_t&, bool&) override
    {
        return m_open;
    }
    bool getStartTimecode(bool&, TessarayTimecode&) override { return m_open; }
    bool isDropFrame() override { return false; }

private:
    bool m_open = false;
};

struct ReaderCase {
    const char* name;
    std::function<std::shared_ptr<TessarayMediaFileReader>()> make;
};

class EveryReader : public ::testing::TestWithParam<ReaderCase> {};

// A null buffer is refused, and the five questions with a default get it.
TEST_P(EveryReader, RefusesNullBuffersAndKeepsTheFiveDefaults)
{
    const auto reader = GetParam().make();
    EXPECT_FALSE(reader->releaseVideoFrame(nullptr));
    EXPECT_FALSE(reader->releaseAudioFrame(nullptr));
    EXPECT_TRUE(reader->isAudioBigEndian());
    EXPECT_FALSE(reader->isStereo3D());
    EXPECT_EQ(reader->getTapeId(), "");
    EXPECT_EQ(reader->getAudioBytesPerSample(), 3);
    EXPECT_FALSE(reader->hasCaptions());
}

// A reader that is not open says so from the three combined questions.
TEST_P(EveryReader, AClosedReaderAnswersFalseFromTheCombinedQuestions)
{
    const auto reader = GetParam().make();
    reader->close();
    int32_t codec = 0, quality = 0;
    TessarayResolution_t resolution = 0;
    TessarayFramerate_t frameRate = 0;
    TessarayPixelFormat_t pixelFormat = 0;
    bool interlaced = false, dropFrame = false;
    TessarayTimecode timecode;
    EXPECT_FALSE(reader->getCodecInfo(codec, quality));
    EXPECT_FALSE(reader->getVideoFormat(resolution, frameRate, pixelFormat, interlaced));
    EXPECT_FALSE(reader->getStartTimecode(dropFrame, timecode));
}

INSTANTIATE_TEST_SUITE_P(ReaderContract, EveryReader,
                         ::testing::Values(ReaderCase{"smallest", [] { return std::make_shared<SmallestReader>(); }},
                                           ReaderCase{"still_image",
                                                      [] {
                                                          return std::make_shared<TessarayGDIReader>(
                                                              TsyPixelFormat::YUV8);
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Playback wraps each buffer in a shared pointer whose deleter keeps the reader alive: a buffer
// dropped after its clip was closed and let go still goes back to the page pool, and only then
// does the reader go.
TEST(ReaderContract, ABufferReleasedAfterCloseStillGoesBackToThePool)
{
    auto reader = std::make_shared<SmallestReader>();
    ASSERT_TRUE(reader->open("clip"));
    TessarayFrameBuffer* rawVideo = nullptr;
    TessarayAudioFrameBuffer* rawAudio = nullptr;
    ASSERT_TRUE(reader->readFrame(0, &rawVideo, &rawAudio, nullptr, false, false));
    ASSERT_NE(rawAudio, nullptr);
    std::shared_ptr<TessarayFrameBuffer> video(rawVideo,
                                               [reader](TessarayFrameBuffer* b) { reader->releaseVideoFrame(b); });
    std::shared_ptr<TessarayAudioFrameBuffer> audio(
        rawAudio, [reader](TessarayAudioFrameBuffer* b) { reader->releaseAudioFrame(b); });
    const std::weak_ptr<SmallestReader> watch = reader;
    reader->close();
    reader.reset();
    ASSERT_FALSE(watch.expired());

    PagePool& pool = *pagePoolInstance();
    const size_t freeVideo = pool.freeCount(false);
    const size_t freeAudio = pool.freeCount(true);
    video.reset();
    EXPECT_EQ(pool.freeCount(false), freeVideo + 1);
    EXPECT_FALSE(watch.expired());
    audio.reset();
    EXPECT_EQ(pool.freeCount(true), freeAudio + 1);
    EXPECT_TRUE(watch.expired());
}

} // namespace
