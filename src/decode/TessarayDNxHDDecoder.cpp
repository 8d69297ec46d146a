/*
 * Wraps one DNx library handle, which open creates, decode uses for each frame and close deletes.
 * A frame normally goes from the library straight to the caller's buffer; when m_work has been
 * sized, it goes there first and is then scaled into the destination. Without a handle decode is
 * refused, so a successful open must come first. A frame header that disagrees with the decoder's
 * pixel format is logged here but does not stop the frame.
 */
#include "decode/TessarayDNxHDDecoder.h"

#include "base/TessarayDbg.h"
#include "codec/DnxGlue.h"
#include "video/DnxFrameHeader.h"
#include "video/StripedFrameOps.h"

#include <limits>

namespace {

constexpr int32_t kThinRasterId = 1259;
constexpr int32_t kThinWidth = 1440;
constexpr int32_t kScaleStripes = 2;

// The pixel format of the library's picture class (8-bit 4:2:2, 10-bit 4:2:2, 10-bit and
// 12-bit 4:4:4).
constexpr TessarayPixelFormat_t kClassFormats[] = {TsyPixelFormat::YUV8, TsyPixelFormat::YUV10, TsyPixelFormat::RGB10,
                                                   TsyPixelFormat::RGB12};

} // namespace

TessarayDNxHDDecoder::TessarayDNxHDDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat,
                                           int32_t compressionId, bool interlaced)
    : TessarayVideoDecoder(width, height, pixelFormat)
    , m_compressionId(compressionId)
    , m_interlaced(interlaced)
    , m_thinRaster(compressionId == kThinRasterId)
{
}

TessarayDNxHDDecoder::~TessarayDNxHDDecoder()
{
    TessarayDNxHDDecoder::close();
}

TessarayResult TessarayDNxHDDecoder::open()
{
    // Frees the handle of an earlier open, which the assignment below would otherwise leak.
    close();
    const bool yuv8 = m_pixelFormat == TsyPixelFormat::YUV8;
    const bool knownFormat = yuv8 || m_pixelFormat == TsyPixelFormat::YUV10 || m_pixelFormat == TsyPixelFormat::RGB10;
    // The library's thin-raster pictures are 8-bit, and it has no 12-bit output.
    if (!knownFormat || (m_thinRaster && !yuv8)) {
        TSY_LOG("TessarayDNxHDDecoder: no decoder of DNx ID %d into pixel format %d", m_compressionId, m_pixelFormat);
        return TSY_E_DECODER_COMPRESSION_ID;
    }
    const int32_t libraryWidth = m_thinRaster ? kThinWidth : m_width;
    m_handle = initDnxDecoder(libraryWidth, m_height, m_compressionId, m_pixelFormat);
    if (!m_handle)
        return TSY_E_DECODER_COMPRESSION_ID;
    // Two bytes a pixel: 1440 x 1080 x 2 = 3,110,400 bytes. A non-empty m_work is what sends
    // decode through it, so it stays empty for the other IDs.
    if (m_thinRaster)
        m_work.resize(size_t(kThinWidth) * size_t(m_height) * 2);
    return TSY_OK;
}

TessarayResult TessarayDNxHDDecoder::close()
{
    if (m_handle)
        DNX_DeleteDecoder(m_handle);
    m_handle = nullptr;
    m_work = {};
    return TSY_OK;
}

void TessarayDNxHDDecoder::checkFramePixelFormat(const uint8_t* data, uint64_t size)
{
    DnxFrameHeader header;
    // A header that does not parse counts as index 0, the YUV8 entry: a YUV8 decoder logs nothing
    // for it here, a decoder of another format logs a mismatch.
    if (!parseDnxFrameHeader({data, size_t(size)}, header))
        header.pixelFormatIndex = 0;
    if (kClassFormats[header.pixelFormatIndex] != m_pixelFormat && !m_mismatchLogged) {
        // Once a decoder: the library still decodes into the decoder's format, and every
        // frame of the clip would say the same.
        TSY_LOG("frame pixel format does not match stream pixel format");
        m_mismatchLogged = true;
    }
}

TessarayResult TessarayDNxHDDecoder::decode(const uint8_t* data, uint64_t size, uint8_t* destination)
{
    if (!destination || !data)
        return TSY_E_FAIL;
    if (!m_handle)
        return TSY_E_DECODER_NOT_OPEN;
    // The library call takes a 32-bit byte count; the cast below would cut a larger size and pass
    // the frame off as a shorter one.
    if (size > std::numeric_limits<uint32_t>::max())
        return TSY_E_DECODER_DECODE;
    checkFramePixelFormat(data, size);
    uint8_t* output = m_work.empty() ? destination : m_work.data();
    const uint64_t outputSize = m_work.empty() ? frameSize() : m_work.size();
    if (decodeDnx(m_handle, data, output, uint32_t(size), uint32_t(outputSize)) != 1)
        return TSY_E_DECODER_DECODE;
    // Only the width changes. This also runs when m_width is itself 1440, because the picture is
    // still in m_work and has to reach the destination.
    if (m_thinRaster)
        scaleFrameStriped(output, destination, kThinWidth, m_height, m_width, m_height, kThinWidth * 2,
                          int32_t(m_pitch), kFamilyYuv8, kScaleStripes);
    return TSY_OK;
}
