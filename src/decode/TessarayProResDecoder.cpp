#include "decode/TessarayProResDecoder.h"

#include "base/TessarayDbg.h"
#include "prores/ProResCodec.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResFrameHeader.h"
#include "utils/PixelValues.h"
#include "video/ByteIo.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int32_t kUhdWidth = 3840;

// The codec's output format of a pixel format; 0 for one it does not give.
uint32_t outputFormat(TessarayPixelFormat_t pixelFormat)
{
    switch (pixelFormat) {
    case TsyPixelFormat::YUV8:
        return ProResPixelFormat::k2vuy;
    case TsyPixelFormat::YUV10:
    case TsyPixelFormat::YUV10Unpacked:
        return ProResPixelFormat::kV210;
    case TsyPixelFormat::RGB10:
        return ProResPixelFormat::kR210;
    case TsyPixelFormat::RGB12:
        return ProResPixelFormat::kB64a;
    default:
        return 0;
    }
}

struct FrameRaster {
    int32_t width = 0;
    int32_t height = 0;
};

// The bytes of a frame the codec is given: no more than it can count.
int32_t codecFrameBytes(uint64_t size)
{
    return int32_t(std::min<uint64_t>(size, std::numeric_limits<int32_t>::max()));
}

// The frame's own raster, 0 x 0 when there is no frame, it is not a ProRes frame ("icpf") or its
// header cannot be read.
FrameRaster frameRaster(const uint8_t* data, uint64_t frameBytes)
{
    const int32_t size = codecFrameBytes(frameBytes);
    if (!data || size < 8 || byteio::loadBe32(data + 4) != proResFourcc("icpf"))
        return {};
    const uint32_t frameSize = byteio::loadBe32(data);
    ProResFrameHeaderInfo header;
    if (frameSize > uint32_t(size) || !parseProResFrameHeader(data, int32_t(frameSize), header))
        return {};
    return {header.width, header.height};
}

// The bytes of a line that the first `pixels` pixels take, in whole units of black (a Cb Y Cr Y
// pair of 2vuy, a v210 group of six).
uint32_t coveredLineBytes(TessarayPixelFormat_t pixelFormat, int32_t pixels)
{
    switch (pixelFormat) {
    case TsyPixelFormat::YUV8:
        return uint32_t(pixels + 1) / 2 * 4;
    case TsyPixelFormat::RGB10:
        return uint32_t(pixels) * 4;
    case TsyPixelFormat::RGB12:
        return uint32_t(pixels) * 8;
    default:
        return uint32_t(pixels + 5) / 6 * 16;
    }
}

// Big-endian A, R, G, B 16-bit samples to the system's RGB12 pixels, the same samples in that
// order as little-endian words: the two bytes of each word exchanged. (Reversing the whole pixel
// gave B, G, R, A, which every reader of RGB12 frames took for A, R, G, B: red and green
// exchanged and blue lost.)
void swapSampleBytes(uint8_t* picture, uint64_t bytes)
{
    for (uint64_t at = 0; at + 2 <= bytes; at += 2)
        std::swap(picture[at], picture[at + 1]);
}

} // namespace

TessarayProResDecoder::~TessarayProResDecoder()
{
    TessarayProResDecoder::close();
}

TessarayResult TessarayProResDecoder::open()
{
    if (outputFormat(m_pixelFormat) == 0)
        return TSY_E_DECODER_PIXEL_FORMAT;
    close();
    m_codec = createProResDecoder(m_width < kUhdWidth ? 1 : 0, nullptr);
    if (!m_codec) {
        TSY_LOG("ProRes: Failed to open decoder");
        return TSY_E_DECODER_OPEN;
    }
    return TSY_OK;
}

TessarayResult TessarayProResDecoder::close()
{
    destroyProResDecoder(&m_codec);
    return TSY_OK;
}

TessarayResult TessarayProResDecoder::decode(const uint8_t* data, uint64_t size, uint8_t* destination)
{
    if (!destination)
        return TSY_OK;
    const uint32_t format = outputFormat(m_pixelFormat);
    if (format == 0)
        return TSY_E_DECODER_PIXEL_FORMAT;
    // A frame taller than the decoder is refused by the codec, which is told the smaller height.
    const FrameRaster frame = frameRaster(data, size);
    const int32_t lines = std::min(frame.height, m_height);
    const ProResPixelBuffer output{destination, int32_t(m_pitch), format, m_width, lines};
    // The codec decodes the frame's alpha only into an output format that carries it (b64a).
    const int32_t result = decodeProResFrame(m_codec, data, codecFrameBytes(size), &output, kProResDecodeFull, 0);
    if (result < 1) {
        TSY_LOG("ProRes: decode failed, error = %d", result);
        return TSY_E_DECODER_DECODE;
    }
    if (m_pixelFormat == TsyPixelFormat::RGB12)
        swapSampleBytes(destination, uint64_t(m_pitch) * uint64_t(lines));
    blackenUncovered(destination, frame.width, lines);
    return TSY_OK;
}

TessarayResult TessarayProResDecoder::decodeFrame(const TessarayFrameBuffer& source,
                                                  TessarayVideoFrameBuffer& destination)
{
    const TessarayResult result = decode(source.data(), source.size(), destination.data());
    if (result == TSY_OK && destination.data()) {
        const FrameRaster frame = frameRaster(source.data(), source.size());
        destination.setPictureSize(std::min(frame.width, m_width), std::min(frame.height, m_height));
    }
    return result;
}

void TessarayProResDecoder::blackenUncovered(uint8_t* destination, int32_t frameWidth, int32_t frameLines) const
{
    // A picture narrower or shorter than the raster sits at its top left, on black.
    const uint32_t covered = std::min(coveredLineBytes(m_pixelFormat, frameWidth), m_pitch);
    if (covered < m_pitch)
        for (int32_t line = 0; line < frameLines; ++line)
            fillBlack(destination + uint64_t(line) * m_pitch + covered, m_pitch - covered, m_pixelFormat);
    if (frameLines < m_height)
        fillBlack(destination + uint64_t(frameLines) * m_pitch, uint64_t(m_height - frameLines) * m_pitch,
                  m_pixelFormat);
}
