#pragma once
// The encoder of the Avid JFIF qualities coded with libjpeg: each picture becomes an 8-bit
// 4:2:2 baseline JPEG on a standard-definition raster (720x486 at the NTSC rates, 720x576
// otherwise) with black lines above it, rewritten into the Avid JFIF frame layout.

#include "encode/TessarayEncoderParams.h"
#include "encode/TessarayVideoEncoder.h"

#include <memory>
#include <vector>

struct JpegCompressor;

class TessarayJPEGEncoder final : public TessarayVideoEncoder {
public:
    // Room for one compressed frame; a picture that needs more fails.
    static constexpr size_t kJpegBufferBytes = 0x12D000;

    explicit TessarayJPEGEncoder(const TessarayEncoderParams& params);
    ~TessarayJPEGEncoder() override;

    // False for a quality other than 202, 204 and 207.
    bool open(bool async) override;
    void close() override;
    // 1 with the Avid JFIF frame in `output`; 0 for a null picture, when not open, or when the
    // picture could not be coded (logged).
    int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize, int32_t frameNumber,
                  const std::string& timecodeText, int64_t captureTime) override;

    int32_t codedWidth() const { return m_dstWidth; }
    // Picture lines plus the black lines above them.
    int32_t codedHeight() const { return m_blankLines + m_dstHeight; }

private:
    bool fillPlanes(const uint8_t* data);

    TessarayEncoderParams m_params;
    uint8_t m_resolutionId = 0;
    int32_t m_srcWidth = 0, m_srcHeight = 0;
    int32_t m_dstWidth = 720, m_dstHeight = 576;
    int32_t m_blankLines = 16;
    std::vector<uint8_t> m_uyvy; // a v210 picture converted to 8 bits
    std::vector<uint8_t> m_planes[3]; // Y, Cb, Cr, one sample per pixel
    std::vector<uint8_t> m_chroma422[2]; // Cb and Cr at half width, as the coder takes them
    std::unique_ptr<JpegCompressor> m_compressor;
    std::vector<uint8_t> m_jpegBuffer;
    uint32_t m_lastFrameSize = 0;
};
