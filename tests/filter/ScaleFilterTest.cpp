// The scaler: 4K and UHD pictures into new 1080p frames (the incoming frame keeps its picture),
// frames without a picture passed on, and pictures that cannot be scaled dropped.

#include "filter/ThreadedScaleFilter.h"
#include "FilterTestSupport.h"
#include "PictureFrames.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t kY = 150, kCb = 90, kCr = 200;
const FrameGeometry k1080p{TsyResolution::HD1080p, 1920, 1080, false};

struct ScaleCase {
    const char* name;
    FrameGeometry source;
    int32_t blackLines; // at the top and at the bottom
};

class Scaler : public ::testing::TestWithParam<ScaleCase> {
protected:
    void start(const ScaleFilterSettings& settings)
    {
        ASSERT_TRUE(scaler->open(&settings));
        ASSERT_TRUE(sink->open(nullptr));
        ASSERT_TRUE(scaler->attach(sink, 0));
        ASSERT_TRUE(scaler->run());
    }

    std::shared_ptr<HeapAllocator> allocator = std::make_shared<HeapAllocator>();
    std::shared_ptr<ThreadedScaleFilter> scaler = std::make_shared<ThreadedScaleFilter>(0, "Scaler");
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>("Sink");
};

TEST_P(Scaler, MakesNewFramesOf1080Lines)
{
    const ScaleCase& c = GetParam();
    start(ScaleFilterSettings(c.source, k1080p, TsyPixelFormat::YUV8, allocator));
    sink->keepFrames = true;
    auto frame = solidYuv8Frame(1, c.source.width, c.source.height, kY, kCb, kCr);
    const auto picture = frame->videoBuffer();
    scaler->push(frame);
    ASSERT_TRUE(waitUntil([&] { return sink->count() == 1; }));

    const auto out = sink->frame(0);
    EXPECT_NE(out, frame);
    EXPECT_EQ(frame->videoBuffer(), picture);
    const auto scaled = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(out->videoBuffer());
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->lines(), 1080u);
    EXPECT_EQ(scaled->pitch(), 3840u);
    const size_t band = size_t(c.blackLines) * 3840;
    EXPECT_TRUE(isSolid(scaled->data(), band, 16, 128, 128));
    EXPECT_TRUE(isSolid(scaled->data() + band, scaled->size() - 2 * band, kY, kCb, kCr));
    EXPECT_TRUE(isSolid(scaled->data() + scaled->size() - band, band, 16, 128, 128));
}

INSTANTIATE_TEST_SUITE_P(Sources, Scaler,
                         ::testing::Values(ScaleCase{"Letterboxed4K", {TsyResolution::DCI4K, 4096, 2160, false}, 34},
                                           ScaleCase{"HalvedUhd", {TsyResolution::UHD, 3840, 2160, false}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scaler, PassesFramesWithoutAPicture)
{
    start(ScaleFilterSettings({TsyResolution::UHD, 3840, 2160, false}, k1080p, TsyPixelFormat::YUV8, allocator));
    sink->keepFrames = true;
    auto frame = std::make_shared<TessarayFrame>(1);
    scaler->push(frame);
    ASSERT_TRUE(waitUntil([&] { return sink->count() == 1; }));
    EXPECT_EQ(sink->frame(0), frame);
}

TEST_F(Scaler, DropsPicturesItCannotScale)
{
    start(ScaleFilterSettings({TsyResolution::UHD, 3840, 2160, false}, k1080p, TsyPixelFormat::YUV8, allocator));
    LogCapture log;
    scaler->push(solidYuv8Frame(1, 1920, 1080, kY, kCb, kCr)); // smaller than UHD
    scaler->push(solidYuv8Frame(2, 1920, 1080, kY, kCb, kCr));
    allocator->refuse = true;
    scaler->push(solidYuv8Frame(3, 3840, 2160, kY, kCb, kCr));
    ASSERT_TRUE(waitUntil([&] { return scaler->queuedFrames() == 0; }));
    EXPECT_EQ(sink->count(), 0u);
    EXPECT_EQ(countOf(log.text(), "Scaler: a picture of"), 1);
}

TEST_F(Scaler, WithOtherSettingsOpensWithoutInstances)
{
    LogCapture log;
    TessarayFilterSettings other;
    EXPECT_TRUE(scaler->open(&other));
    const std::string text = log.text();
    EXPECT_EQ(countOf(text, "Scaler: invalid settings passed"), 5);
    EXPECT_EQ(countOf(text, "Scaler: init failed!"), 5);
}

} // namespace
