/*
 * Fixes a decoder's geometry at construction and supplies the defaults for codecs that do not
 * override them: buffer decoding forwards to the raw-pointer `decode`, and metadata queries answer
 * that there is none.
 */
#include "decode/TessarayVideoDecoder.h"

#include "utils/FrameGeometry.h"

// `m_frameSize` reads `m_pitch`, so the pitch must stay declared first.
TessarayVideoDecoder::TessarayVideoDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat)
    : m_width(width)
    , m_height(height)
    , m_pixelFormat(pixelFormat)
    , m_pitch(uint32_t(getPitch(pixelFormat, width)))
    , m_frameSize(uint64_t(uint32_t(height) * m_pitch))
{
}

TessarayVideoDecoder::~TessarayVideoDecoder() = default;

TessarayResult TessarayVideoDecoder::decodeFrame(const TessarayFrameBuffer& source,
                                                 TessarayVideoFrameBuffer& destination)
{
    return decode(source.data(), source.size(), destination.data());
}

TessarayResult TessarayVideoDecoder::getStringMetadata(int32_t, std::string&)
{
    return TSY_E_DECODER_NO_METADATA;
}

TessarayResult TessarayVideoDecoder::getIntMetadata(int32_t, uint32_t&)
{
    return TSY_E_DECODER_NO_METADATA;
}
