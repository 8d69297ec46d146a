/*
 * Drives one software DV decoder, picked at construction, through the steps of a frame: init while
 * the frame structure is not yet known, decode, then output into the destination.
 */
#include "decode/TessarayDVDecoder.h"

#include "decode/DV100Decoder.h"
#include "decode/DV25Decoder.h"

TessarayDVDecoder::TessarayDVDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat)
    : TessarayVideoDecoder(width, height, pixelFormat)
{
    if (pixelFormat == TsyPixelFormat::YUV10)
        m_decoder = std::make_unique<DV100Decoder>();
    else
        m_decoder = std::make_unique<DV25Decoder>();
}

TessarayDVDecoder::~TessarayDVDecoder() = default;

TessarayResult TessarayDVDecoder::close()
{
    m_initialised = false;
    return TSY_OK;
}

TessarayResult TessarayDVDecoder::decode(const uint8_t* data, uint64_t size, uint8_t* destination)
{
    if (!data || !destination)
        return TSY_E_FAIL;
    // A failed init leaves the flag false, so the next frame tries again. After close the same
    // decoder object is kept and initialised anew.
    if (!m_initialised)
        m_initialised = m_decoder->init(data, size_t(size), m_height);
    if (!m_initialised || !m_decoder->decode(data, size_t(size)))
        return TSY_E_FAIL;
    m_decoder->output(destination, int(m_pitch), m_height, m_width);
    return TSY_OK;
}
