// The preview's texture chain drawn on the software renderer and read back: the upload stage
// with its plain adaptor, and the framebuffer stages around it.

#include "PreviewFrames.h"

#include "buffers/TessarayStereoVideoFrameBuffer.h"

#include "qtui/ui/preferences/preview/textures/Adaptor.h"
#include "qtui/ui/preferences/preview/textures/RedrawTexture.h"
#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"
#include "qtui/ui/preferences/preview/textures/VideoTexture.h"
#include "utils/FrameGeometry.h"

#include <gmock/gmock.h>

namespace {

class PreviewTextureChainTest : public PreviewDrawingTest {
protected:
    static std::unique_ptr<VideoTexture> upload(bool flipH = false, bool flipV = false)
    {
        auto* adaptor = new SimpleAdaptor();
        adaptor->flipH = flipH;
        adaptor->flipV = flipV;
        return std::make_unique<VideoTexture>(QSize(kPreviewWidth, kPreviewLines), adaptor);
    }
};

::testing::Matcher<GlPixel> rgbNear(float r, float g, float b, float within)
{
    using ::testing::FloatNear;
    return ::testing::ElementsAre(FloatNear(r, within), FloatNear(g, within), FloatNear(b, within), FloatNear(1, within));
}

// Within a tenth of a 10-bit step: the 16-bit framebuffer shows what the 10-bit texture held.
constexpr float kTenBitExact = 0.1f / 1023;

TEST_F(PreviewTextureChainTest, TheFlipIndexMirrorsAndTurnsThePicture)
{
    struct Case {
        bool flipH, flipV;
    };
    const PreviewFrame frame = rgb10Frame(kPreviewWidth, kPreviewLines, previewGradient);
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "flipH " << c.flipH << " flipV " << c.flipV);
        auto chain = upload(c.flipH, c.flipV);
        drawFrame(gl(), *chain, frame);
        const std::vector<GlPixel> shown = gl().readPixels();
        for (uint32_t y = 0; y < kPreviewLines; ++y)
            for (uint32_t x = 0; x < kPreviewWidth; ++x) {
                const Rgb10 source = previewGradient(c.flipH ? kPreviewWidth - 1 - x : x, c.flipV ? kPreviewLines - 1 - y : y);
                ASSERT_THAT(shown[y * kPreviewWidth + x], rgbNear(source.r / 1023.f, source.g / 1023.f, source.b / 1023.f,
                                                           kTenBitExact))
                    << "at " << x << ", " << y;
            }
    }
}

TEST_F(PreviewTextureChainTest, AnRgb10FrameKeepsItsTenBits)
{
    // Neighbouring codes, which eight bits would merge.
    const PreviewFrame frame = rgb10Frame(kPreviewWidth, kPreviewLines, [](uint32_t x, uint32_t y) {
        return Rgb10{512 + x, 100 + y, 1023 - x};
    });
    auto chain = upload();
    drawFrame(gl(), *chain, frame);
    for (uint32_t x = 0; x < kPreviewWidth; ++x)
        EXPECT_THAT(gl().pixel(int(x), 3), rgbNear((512 + x) / 1023.f, 103 / 1023.f, (1023 - x) / 1023.f, kTenBitExact))
            << "at column " << x;
}

// Full-range BT.601 without range expansion: R = Y' + 1.402 (Cr - 0.5) and so on.
TEST_F(PreviewTextureChainTest, YCbCrIsShownFullRange)
{
    struct Case {
        const char* name;
        uint8_t y, cb, cr;
        float r, g, b; // what the screen shows
    };
    const float black = 16 / 255.f;
    const float half = 128 / 255.f - 0.5f; // the 8-bit code nearest to the centre lies above it
    const Case cases[] = {
        {"mid grey", 128, 128, 128, 0.5f + 2.402f * half, 0.5f - 0.058f * half, 0.5f + 2.772f * half},
        {"video black stays 16/255", 16, 128, 128, black + 1.402f * half, black - 1.058f * half, black + 1.772f * half},
        {"white", 255, 128, 128, 1, 1 - 1.058f * half, 1},
        {"red", 76, 85, 255, 0.999f, 0, 0.0027f},
    };
    auto chain = upload();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawFrame(gl(), *chain, yuv8Frame(kPreviewWidth, kPreviewLines, c.y, c.cb, c.cr));
        // The 10-bit texture holds the 8-bit codes within half a 10-bit step.
        EXPECT_THAT(gl().pixel(5, 5), rgbNear(c.r, c.g, c.b, 0.003f));
    }
}

TEST_F(PreviewTextureChainTest, AFrameTheStageCannotShowLeavesThePreviousPicture)
{
    struct Case {
        const char* name;
        PreviewFrame frame;
        uint32_t skip;
    };
    // Two lines of pixels for a frame of eight.
    PreviewFrame shortBuffer = yuv8Frame(kPreviewWidth, 2, 255, 128, 128);
    shortBuffer.lines = kPreviewLines;
    std::vector<uint8_t> arri(size_t(getPitch(TsyPixelFormat::ARRIRAW, kPreviewWidth)) * kPreviewLines, 0xff);
    const Case cases[] = {
        {"a format without a converter",
         previewFrame(TsyPixelFormat::ARRIRAW, kPreviewWidth, kPreviewLines, uint32_t(getPitch(TsyPixelFormat::ARRIRAW, kPreviewWidth)), arri),
         1},
        {"RGB12 decimated by 8", previewFrame(TsyPixelFormat::RGB12, kPreviewWidth * 8, kPreviewLines * 8, kPreviewWidth * 64,
                                               std::vector<uint8_t>(size_t(kPreviewWidth) * 64 * kPreviewLines * 8, 0xff)),
         8},
        {"a frame of another size", yuv8Frame(kPreviewWidth * 2, kPreviewLines, 255, 128, 128), 1},
        {"a buffer shorter than the frame", shortBuffer, 1},
    };
    const PreviewFrame grey = yuv8Frame(kPreviewWidth, kPreviewLines, 128, 128, 128);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chain = upload();
        drawFrame(gl(), *chain, grey);
        const GlPixel before = gl().pixel(7, 3);
        drawFrame(gl(), *chain, c.frame, c.skip);
        EXPECT_EQ(gl().pixel(7, 3), before);
    }
}

// A stage that shows its inner stage again through a program of its own, as the analysis views
// do: the framebuffer's rows are already bottom-up, so the picture stays upright.
TEST_F(PreviewTextureChainTest, ARedrawStageShowsItsInnerStageUpright)
{
    const PreviewFrame frame = rgb10Frame(kPreviewWidth, kPreviewLines, previewGradient);
    RedrawTexture chain(upload().release(), QSize(kPreviewWidth, kPreviewLines), shaderProgram(ShaderProgram::Rgb));
    drawFrame(gl(), chain, frame);
    const std::vector<GlPixel> shown = gl().readPixels();
    // The stage's own framebuffer holds eight bits a component.
    for (uint32_t y = 0; y < kPreviewLines; ++y)
        for (uint32_t x = 0; x < kPreviewWidth; ++x) {
            const Rgb10 source = previewGradient(x, y);
            ASSERT_THAT(shown[y * kPreviewWidth + x],
                        rgbNear(source.r / 1023.f, source.g / 1023.f, source.b / 1023.f, 0.6f / 255))
                << "at " << x << ", " << y;
        }
}

TEST_F(PreviewTextureChainTest, TheRightEyeStageShowsTheRightPictureOfAStereoFrame)
{
    PreviewFrame left = yuv8Frame(kPreviewWidth, kPreviewLines, 16, 128, 128);
    const PreviewFrame right = yuv8Frame(kPreviewWidth, kPreviewLines, 235, 128, 128);
    left.buffer = std::make_shared<TessarayStereoVideoFrameBuffer>(left.pixels->data(), right.pixels->data(),
                                                                   kPreviewLines, kPreviewWidth * 2, nullptr, nullptr,
                                                                   false, nullptr);
    RightVideoTexture rightEye(QSize(kPreviewWidth, kPreviewLines), new SimpleAdaptor());
    drawFrame(gl(), rightEye, left);
    EXPECT_NEAR(gl().pixel(4, 4)[1], 235 / 255.f - 1.058f * (128 / 255.f - 0.5f), 0.003f);
    auto leftEye = upload();
    drawFrame(gl(), *leftEye, left);
    EXPECT_NEAR(gl().pixel(4, 4)[1], 16 / 255.f - 1.058f * (128 / 255.f - 0.5f), 0.003f);
}

} // namespace
