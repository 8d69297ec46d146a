#include "decode/TessarayIMXDecoder.h"

#include <algorithm>
#include <limits>

namespace {

// The highest macroblock row (counted from 1, as slice start codes number them) that the frame
// has a slice for. The engine decodes what slices there are and keeps the rest of its picture
// store, so a frame cut short would otherwise pass for whole.
int32_t lastSliceRow(const uint8_t* data, uint32_t length)
{
    int32_t last = 0;
    for (uint32_t at = 0; at + 3 < length; ++at) {
        if (data[at + 2] > 1) {
            at += 2; // no start code prefix ends before this byte
            continue;
        }
        if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1 && data[at + 3] >= 1 && data[at + 3] <= 0xAF)
            last = std::max<int32_t>(last, data[at + 3]);
    }
    return last;
}

} // namespace

TessarayIMXDecoder::TessarayIMXDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat)
    : TessarayVideoDecoder(width, height, pixelFormat)
{
    m_engine.init(nullptr);
}

TessarayIMXDecoder::~TessarayIMXDecoder()
{
    TessarayIMXDecoder::close();
}

TessarayResult TessarayIMXDecoder::close()
{
    m_engine.close();
    m_engineReady = false;
    return TSY_OK;
}

TessarayResult TessarayIMXDecoder::decodeFrame(const TessarayFrameBuffer& source, TessarayVideoFrameBuffer& destination)
{
    const TessarayResult result = decode(source.data(), source.size(), destination.data());
    if (result == TSY_OK)
        destination.setPictureSize(m_width, m_height);
    return result;
}

TessarayResult TessarayIMXDecoder::decode(const uint8_t* data, uint64_t size, uint8_t* destination)
{
    if (!data || !destination || size > std::numeric_limits<uint32_t>::max())
        return TSY_E_FAIL;
    const auto length = uint32_t(size);
    if (!m_engineReady) {
        if (!m_engine.openIntra(data, length))
            return TSY_E_FAIL;
        m_engineReady = true;
    }
    // The engine passes over data before the stream's first header with success and no
    // picture; the picture it writes must be 4:2:2, whole, and fit the destination.
    if (m_engine.decodeIntraPicture(data, length) != 0 || !m_engine.streamSeen ||
        m_engine.headers.chroma_format != kMpeg2Chroma422 || m_engine.codedWidth > m_width ||
        m_engine.headers.vertical_size_value < m_height)
        return TSY_E_FAIL;
    const bool framePicture = m_engine.headers.picture_structure == kMpeg2FramePicture;
    if (lastSliceRow(data, length) < (framePicture ? m_engine.mbRows : m_engine.mbRows / 2))
        return TSY_E_FAIL;
    m_engine.copyIntraPictureUYVY(destination, m_height, m_width * 2);
    return TSY_OK;
}
