#include "encode/TessarayVideoEncoder.h"

#include "utils/FrameGeometry.h"

namespace {

int32_t bytesPerPixelOf(TessarayPixelFormat_t format)
{
    switch (format) {
    case TsyPixelFormat::YUV8:
        return 2;
    case TsyPixelFormat::YUV10:
    case TsyPixelFormat::YUV10Unpacked:
    case TsyPixelFormat::ARRIRAW:
        return 3;
    case TsyPixelFormat::RGB10:
    case 4: // the 8-bit 4:4:4:4 layout
        return 4;
    case TsyPixelFormat::RGB12:
        return 8;
    default:
        return 0;
    }
}

} // namespace

TessarayVideoEncoder::TessarayVideoEncoder(TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat,
                                           int32_t quality)
    : m_resolution(resolution)
    , m_pixelFormat(pixelFormat)
    , m_quality(quality)
{
    getFrameGeometry(m_width, m_height, m_interlaced, resolution);
    // Not the virtual: a derived encoder is not built yet.
    TessarayVideoEncoder::computeGeometry();
}

bool TessarayVideoEncoder::open(bool async)
{
    int32_t mode = kModeSync;
    getMode(&mode);
    if (async && mode != kModeAsync)
        return false;
    m_opened = true;
    return true;
}

int TessarayVideoEncoder::encode(std::shared_ptr<TessarayFrameBuffer> input, TessarayFrameBuffer& output,
                                 uint32_t& encodedSize, int32_t frameNumber, const std::string& timecodeText,
                                 int64_t captureTime)
{
    if (m_pixelFormat == TsyPixelFormat::ARRIRAW)
        return 0;
    const uint8_t* data = input ? input->data() : nullptr;
    return encodeRaw(data, output, encodedSize, frameNumber, timecodeText, captureTime);
}

void TessarayVideoEncoder::computeGeometry()
{
    m_bytesPerPixel = bytesPerPixelOf(m_pixelFormat);
    // A format of unknown pixel size has no pitch: such an encoder encodes nothing.
    m_pitch = m_width > 0 && m_bytesPerPixel > 0 ? getPitch(m_pixelFormat, m_width) : 0;
    m_frameSize = m_height * m_pitch;
    m_opened = false;
}
