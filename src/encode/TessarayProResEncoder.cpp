#include "encode/TessarayProResEncoder.h"

#include "base/TessarayDbg.h"
#include "encode/ProResGlue.h"
#include "encode/TakeColour.h"

namespace {
// Frame offsets of the colour description in the frame header.
constexpr size_t kPrimariesOffset = 22;
constexpr size_t kTransferOffset = 23;
constexpr size_t kMatrixOffset = 24;
} // namespace

TessarayProResEncoder::TessarayProResEncoder(TessarayResolution_t resolution, const TessarayEncoderParams& params,
                                             bool cbr)
    : TessarayVideoEncoder(resolution, params.pixelFormat, params.quality)
    , m_cbr(cbr)
    , m_params(params)
{
}

TessarayProResEncoder::~TessarayProResEncoder()
{
    close();
}

bool TessarayProResEncoder::open(bool async)
{
    if (async)
        return false;
    if (m_opened)
        return true;
    m_handle = pro_code(quality(), width(), height(), m_frameBytes);
    if (!m_handle) {
        TSY_LOG("TessarayProResEncoder: Failed to open ProRes encoder");
        return false;
    }
    m_opened = true;
    return true;
}

void TessarayProResEncoder::close()
{
    if (!m_opened)
        return;
    destroyProResEncoder(&m_handle);
    computeGeometry();
}

int TessarayProResEncoder::encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize,
                                     int32_t /*frameNumber*/, const std::string& /*timecodeText*/,
                                     int64_t /*captureTime*/)
{
    if (!m_opened || !data)
        return 0;
    if (m_frameBytes != 0)
        output.allocate(uint64_t(m_frameBytes));
    if (!output.data())
        return 0;
    encodedSize = pro_encode_frame(m_handle, data, output.data(), width(), height(), pitch(),
                                   quality(), pixelFormat(), isInterlaced(), uint32_t(output.size()), m_params.hdr,
                                   m_cbr);
    output.setUsedLength(encodedSize);
    // The frame header declares the colour every file of the take declares.
    if (encodedSize > kMatrixOffset) {
        const PictureColour colour = takeColour(m_params, height());
        uint8_t* header = output.data();
        header[kPrimariesOffset] = uint8_t(colour.primaries);
        header[kTransferOffset] = uint8_t(colour.transfer);
        header[kMatrixOffset] = uint8_t(colour.matrix);
    }
    return 1;
}
