#include "encode/TessarayJPEGEncoder.h"

#include "base/TessarayDbg.h"
#include "encode/AvidJfif.h"
#include "utils/FrameGeometry.h"
#include "video/BilinearScalers.h"
#include "video/TessarayCSC.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}

namespace {

constexpr int32_t kPlaneBytes = 720 * 600;

// Quality 202's own tables, in natural order.
constexpr unsigned int kLuma202[64] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1, 1, 1, 1, 1, 3, 2,
    1, 1, 1, 1, 1, 1, 4, 3, 1, 1, 1, 1, 1, 1, 4, 3, 1, 1, 1, 1, 1, 1, 5, 4, 1, 1, 1, 1, 1, 1, 4, 4,
};
constexpr unsigned int kChroma202[64] = {
    1, 1, 1, 1, 1, 4, 4, 4, 1, 1, 1, 2, 4, 4, 4, 4, 1, 1, 1, 2, 4, 4, 4, 4, 1, 1, 2, 4, 4, 4, 4, 4,
    1, 2, 2, 4, 4, 4, 4, 4, 1, 2, 4, 4, 4, 4, 4, 4, 2, 4, 4, 4, 4, 4, 4, 4, 2, 4, 4, 4, 4, 4, 4, 4,
};

// The tables of ITU-T T.81 Annex K, in natural order.
constexpr unsigned int kAnnexKLuma[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  14, 13, 16, 24, 40,  57,
    69, 56, 14, 17, 22, 29, 51,  87,  80,  62, 18, 22, 37, 56, 68,  109, 103, 77, 24, 35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99,
};
constexpr unsigned int kAnnexKChroma[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
};

// libjpeg reports a failure by calling error_exit, which by default ends the process; here it
// jumps back to the encoder, which reports a failed frame.
struct ErrorManager {
    jpeg_error_mgr standard;
    std::jmp_buf recover;
};

void leaveOnError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    TSY_LOG("TessarayJPEGEncoder: libjpeg: %s\n", message);
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->recover, 1);
}

// A destination over a fixed block that cannot grow: a frame that outgrows it is written into a
// scratch area and marked, so nothing passes the block and the frame is reported as failed.
struct FixedDestination {
    jpeg_destination_mgr manager;
    uint8_t* block;
    size_t size;
    bool overflowed;
    uint8_t scratch[4096];
};

void startDestination(j_compress_ptr) {}
void endDestination(j_compress_ptr) {}
boolean bufferFull(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<FixedDestination*>(info->dest);
    destination->overflowed = true;
    destination->manager.next_output_byte = destination->scratch;
    destination->manager.free_in_buffer = sizeof destination->scratch;
    return TRUE;
}

uint8_t resolutionIdOf(int32_t quality)
{
    switch (quality) {
    case 202: return 76;
    case 204: return 103;
    case 207: return 104;
    default: return 0;
    }
}

} // namespace

struct JpegCompressor {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    FixedDestination destination{};
};

TessarayJPEGEncoder::TessarayJPEGEncoder(const TessarayEncoderParams& params)
    : TessarayVideoEncoder(params.effectiveResolution(), params.pixelFormat, params.quality), m_params(params)
{
    bool sourceInterlaced = false;
    getFrameGeometry(m_srcWidth, m_srcHeight, sourceInterlaced, params.resolution);
    const TessarayFramerate_t rate = params.frameRate;
    const bool ntscRate = rate == TsyRate::Fps23_98 || rate == TsyRate::Fps29_97 || rate == TsyRate::Fps59_94
                          || rate == TsyRate::Fps60;
    m_dstHeight = ntscRate ? 486 : 576;
    for (auto& plane : m_planes) {
        plane.assign(kPlaneBytes, 0);
    }
    // The black lines above the picture: they are never written again.
    std::memset(m_planes[0].data(), 16, size_t(16) * 720);
    std::memset(m_planes[1].data(), 128, size_t(16) * 720);
    std::memset(m_planes[2].data(), 128, size_t(16) * 720);
    for (auto& plane : m_chroma422)
        plane.assign(kPlaneBytes / 2, 128);
}

TessarayJPEGEncoder::~TessarayJPEGEncoder()
{
    close();
}

bool TessarayJPEGEncoder::open(bool async)
{
    if (async)
        return false;
    m_resolutionId = resolutionIdOf(quality());
    if (m_resolutionId == 0)
        return false;
    if (!m_compressor) {
        m_compressor = std::make_unique<JpegCompressor>();
        m_compressor->info.err = jpeg_std_error(&m_compressor->errors.standard);
        m_compressor->errors.standard.error_exit = leaveOnError;
        if (setjmp(m_compressor->errors.recover)) {
            m_compressor.reset();
            return false;
        }
        jpeg_create_compress(&m_compressor->info);
    }
    m_blankLines = m_dstHeight == 486 ? 10 : 16;
    m_compressor->info.image_width = JDIMENSION(m_dstWidth);
    m_compressor->info.image_height = JDIMENSION(m_blankLines + m_dstHeight);
    m_jpegBuffer.resize(kJpegBufferBytes);
    m_opened = true;
    return true;
}

void TessarayJPEGEncoder::close()
{
    if (m_compressor)
        jpeg_destroy_compress(&m_compressor->info);
    m_compressor.reset();
    m_opened = false;
}

bool TessarayJPEGEncoder::fillPlanes(const uint8_t* data)
{
    const uint8_t* uyvy = data;
    if (pixelFormat() == TsyPixelFormat::YUV10) {
        m_uyvy.resize(size_t(m_srcWidth) * size_t(m_srcHeight) * 2);
        TessarayCSC convert(m_srcWidth, m_srcHeight, false, V210, Uyvy8);
        convert.setDestination(m_uyvy.data(), m_srcWidth * 2);
        convert.convert(data, getPitch(TsyPixelFormat::YUV10, m_srcWidth));
        uyvy = m_uyvy.data();
    } else if (pixelFormat() != TsyPixelFormat::YUV8) {
        TSY_LOG("TessarayJPEGEncoder: pixel format %d cannot be coded\n", pixelFormat());
        return false;
    }
    const size_t top = size_t(m_blankLines) * size_t(m_dstWidth);
    uint8_t* y = m_planes[0].data() + top;
    uint8_t* cb = m_planes[1].data() + top;
    uint8_t* cr = m_planes[2].data() + top;
    if (m_srcWidth == m_dstWidth && m_srcHeight == m_dstHeight) {
        for (int32_t line = 0; line < m_dstHeight; ++line) {
            const uint8_t* in = uyvy + size_t(line) * size_t(m_srcWidth) * 2;
            const size_t row = size_t(line) * size_t(m_dstWidth);
            for (int32_t x = 0; x < m_dstWidth; x += 2, in += 4) {
                cb[row + x] = cb[row + x + 1] = in[0];
                y[row + x] = in[1];
                cr[row + x] = cr[row + x + 1] = in[2];
                y[row + x + 1] = in[3];
            }
        }
    } else {
        scaleUyvyToPlanar444(uyvy, y, cb, cr, m_srcWidth, m_srcHeight, m_dstWidth, m_dstHeight, m_srcWidth * 2,
                             m_dstWidth);
    }
    // The coder takes 4:2:2 chroma: each pair of the one-per-pixel planes becomes one sample.
    const int32_t lines = m_blankLines + m_dstHeight;
    const int32_t half = m_dstWidth / 2;
    for (int c = 0; c < 2; ++c)
        for (int32_t line = 0; line < lines; ++line) {
            const uint8_t* in = m_planes[1 + c].data() + size_t(line) * size_t(m_dstWidth);
            uint8_t* out = m_chroma422[c].data() + size_t(line) * size_t(half);
            for (int32_t x = 0; x < half; ++x)
                out[x] = uint8_t((in[2 * x] + in[2 * x + 1] + 1) / 2);
        }
    return true;
}

int TessarayJPEGEncoder::encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize,
                                   int32_t /*frameNumber*/, const std::string& /*timecodeText*/,
                                   int64_t /*captureTime*/)
{
    if (!data || !m_compressor || resolutionIdOf(quality()) == 0)
        return 0;
    if (!fillPlanes(data))
        return 0;

    jpeg_compress_struct& info = m_compressor->info;
    FixedDestination& destination = m_compressor->destination;
    destination.manager.next_output_byte = m_jpegBuffer.data();
    destination.manager.free_in_buffer = m_jpegBuffer.size();
    destination.manager.init_destination = startDestination;
    destination.manager.empty_output_buffer = bufferFull;
    destination.manager.term_destination = endDestination;
    destination.overflowed = false;
    info.dest = &destination.manager;

    if (setjmp(m_compressor->errors.recover)) {
        jpeg_abort_compress(&info);
        return 0;
    }
    info.input_components = 3;
    info.in_color_space = JCS_YCbCr;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, JCS_YCbCr);
    info.raw_data_in = TRUE;
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 1;
    for (int c = 1; c < 3; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    if (quality() == 202) {
        jpeg_add_quant_table(&info, 0, kLuma202, 100, FALSE);
        jpeg_add_quant_table(&info, 1, kChroma202, 100, FALSE);
    } else {
        const int scale = quality() == 204 ? 40 : 80;
        jpeg_add_quant_table(&info, 0, kAnnexKLuma, scale, TRUE);
        jpeg_add_quant_table(&info, 1, kAnnexKChroma, scale, TRUE);
    }
    jpeg_start_compress(&info, TRUE);

    const int32_t lines = m_blankLines + m_dstHeight;
    JSAMPROW rows[3][8];
    JSAMPARRAY planes[3] = {rows[0], rows[1], rows[2]};
    while (int32_t(info.next_scanline) < lines) {
        for (int r = 0; r < 8; ++r) {
            const size_t line = size_t(std::min<int32_t>(int32_t(info.next_scanline) + r, lines - 1));
            rows[0][r] = m_planes[0].data() + line * size_t(m_dstWidth);
            rows[1][r] = m_chroma422[0].data() + line * size_t(m_dstWidth / 2);
            rows[2][r] = m_chroma422[1].data() + line * size_t(m_dstWidth / 2);
        }
        jpeg_write_raw_data(&info, planes, 8);
    }
    jpeg_finish_compress(&info);
    if (destination.overflowed) {
        TSY_LOG("TessarayJPEGEncoder: a frame needs more than %zu bytes\n", m_jpegBuffer.size());
        return 0;
    }
    const size_t compressed = m_jpegBuffer.size() - destination.manager.free_in_buffer;

    uint8_t* block = output.allocate(kJpegBufferBytes);
    if (!block)
        return 0;
    const AvidJfifFrame frame{m_lastFrameSize, m_resolutionId, false};
    const size_t size = writeAvidJfif(m_jpegBuffer.data(), compressed, frame, block, kJpegBufferBytes);
    output.setUsedLength(size);
    if (size == 0)
        return 0;
    m_lastFrameSize = uint32_t(size);
    encodedSize = uint32_t(size);
    return 1;
}
