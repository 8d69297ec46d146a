#include "encode/TessarayVideoEncoder.h"

#include "utils/FrameGeometry.h"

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
    m_bytesPerPixel = getBytesPerPixel(m_pixelFormat);
    // A format of unknown pixel size has no pitch: such an encoder encodes nothing.
    m_pitch = m_width > 0 && m_bytesPerPixel > 0 ? getPitch(m_pixelFormat, m_width) : 0;
    m_frameSize = m_height * m_pitch;
    m_opened = false;
}
