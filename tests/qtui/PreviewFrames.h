#pragma once
// Frames for the preview's drawing tests, and the round of one painted frame through a chain:
// load, update, then draw into the test's framebuffer.

#include "GlContext.h"

#include "buffers/TessarayVideoFrameBuffer.h"
#include "qtui/ui/preferences/preview/textures/AbstractVideoTexture.h"
#include "utils/MediaCodes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A frame over pixels of its own, which live as long as the frame.
struct PreviewFrame {
    int32_t format = 0;
    uint32_t width = 0;
    uint32_t lines = 0;
    std::shared_ptr<std::vector<uint8_t>> pixels;
    std::shared_ptr<TessarayVideoFrameBuffer> buffer;
};

inline PreviewFrame previewFrame(int32_t format, uint32_t width, uint32_t lines, uint32_t pitch,
                                 std::vector<uint8_t> pixels)
{
    PreviewFrame frame{format, width, lines, std::make_shared<std::vector<uint8_t>>(std::move(pixels)), nullptr};
    frame.buffer = std::make_shared<TessarayVideoFrameBuffer>(frame.pixels->data(), lines, pitch, nullptr, false,
                                                              nullptr);
    return frame;
}

// 8-bit 4:2:2 of one colour: bytes Cb Y Cr Y.
inline PreviewFrame yuv8Frame(uint32_t width, uint32_t lines, uint8_t y, uint8_t cb, uint8_t cr)
{
    std::vector<uint8_t> pixels(size_t(width) * 2 * lines);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = cb;
        pixels[i + 1] = y;
        pixels[i + 2] = cr;
        pixels[i + 3] = y;
    }
    return previewFrame(TsyPixelFormat::YUV8, width, lines, width * 2, std::move(pixels));
}

struct Rgb10 {
    uint32_t r, g, b;
};

// "r210": big-endian words, red in bits 29-20, green 19-10, blue 9-0.
inline PreviewFrame rgb10Frame(uint32_t width, uint32_t lines, const std::function<Rgb10(uint32_t, uint32_t)>& colour)
{
    std::vector<uint8_t> pixels(size_t(width) * 4 * lines);
    for (uint32_t y = 0; y < lines; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const Rgb10 c = colour(x, y);
            const uint32_t word = c.r << 20 | c.g << 10 | c.b;
            uint8_t* p = pixels.data() + (size_t(y) * width + x) * 4;
            p[0] = uint8_t(word >> 24);
            p[1] = uint8_t(word >> 16);
            p[2] = uint8_t(word >> 8);
            p[3] = uint8_t(word);
        }
    return previewFrame(TsyPixelFormat::RGB10, width, lines, width * 4, std::move(pixels));
}

// The frames of the drawing tests are this size, and so is their framebuffer: each pixel read
// is one texel, unblended.
constexpr uint32_t kPreviewWidth = 16;
constexpr uint32_t kPreviewLines = 8;

class PreviewDrawingTest : public GlTest {
protected:
    QSize framebufferSize() const override { return QSize(kPreviewWidth, kPreviewLines); }
};

// A different colour at every pixel: red rising across, green down, blue falling across.
inline Rgb10 previewGradient(uint32_t x, uint32_t y)
{
    const uint32_t across = x * 1023 / (kPreviewWidth - 1);
    return {across, y * 1023 / (kPreviewLines - 1), 1023 - across};
}

inline void drawFrame(GlContext& gl, AbstractVideoTexture& chain, const PreviewFrame& frame, uint32_t skip = 1)
{
    chain.load(frame.buffer, frame.width, frame.lines, frame.format, skip);
    chain.update();
    gl.bindFramebuffer();
    chain.draw();
}
