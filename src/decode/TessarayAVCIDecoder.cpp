/*
 * Checks the pixel format and creates the decoding stream once in open(), then passes frames to it
 * and turns its yes-or-no answer into a result code.
 */
#include "decode/TessarayAVCIDecoder.h"

#include "base/TessarayDbg.h"

TessarayAVCIDecoder::TessarayAVCIDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat,
                                         int32_t /*frameRateCode*/, bool xavc)
    : TessarayVideoDecoder(width, height, pixelFormat)
    , m_xavc(xavc)
{
}

TessarayResult TessarayAVCIDecoder::open()
{
    // The stream gives v210 only, at the pitch the decoder's width gives for that format.
    if (m_pixelFormat != TsyPixelFormat::YUV10) {
        TSY_LOG("AVC-Intra decoder: pictures are decoded to YUV10 only, not to pixel format %d\n", m_pixelFormat);
        return TSY_E_DECODER_PIXEL_FORMAT;
    }
    // A repeated open() keeps the existing stream and whatever state it holds.
    if (!m_stream)
        m_stream = std::make_shared<RoviAVCIdecoder>(m_xavc);
    return TSY_OK;
}

TessarayResult TessarayAVCIDecoder::decode(const uint8_t* data, uint64_t size, uint8_t* destination)
{
    // The null test comes first, so a decoder whose open() was refused fails here instead of
    // calling through an empty pointer.
    if (!m_stream || !m_stream->decode(data, size_t(size), destination, m_width, m_height))
        return TSY_E_FAIL;
    return TSY_OK;
}
