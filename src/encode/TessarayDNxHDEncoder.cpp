/*
 * Codes pictures one at a time with the DNxHD codec, every frame of a recording having the same
 * coded size. The compression ID, looked up from quality, resolution, frame rate and pixel format,
 * decides the raster, the output size and whether the picture is first squeezed to 1440 pixels.
 * Opening creates the codec handle and, for the squeezed raster, a scratch picture that each
 * encode reuses, so one object must not encode two frames at once.
 */
#include "encode/TessarayDNxHDEncoder.h"

#include "base/TessarayDbg.h"
#include "buffers/AlignedAllocator.h"
#include "codec/DnxGlue.h"
#include "utils/CodecTables.h"
#include "video/StripedFrameOps.h"

namespace {

constexpr int32_t kThinRasterId = 1259;
constexpr int32_t kThinWidth = 1440;
constexpr size_t kScratchAlignment = 16;

// A 1920-pixel picture is coded 1440 wide under ID 1259 and at its full width under any other.
int32_t codedWidthOf(int32_t compressionId, int32_t width)
{
    return compressionId == kThinRasterId ? kThinWidth : width;
}

} // namespace

void TessarayDNxHDEncoder::ScratchFree::operator()(uint8_t* block) const
{
    alignedFree(block);
}

TessarayDNxHDEncoder::TessarayDNxHDEncoder(TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat,
                                           int32_t quality, TessarayFramerate_t frameRate)
    : TessarayVideoEncoder(resolution, pixelFormat, quality)
    , m_frameRate(frameRate)
{
    TessarayDNxHDEncoder::computeGeometry();
}

TessarayDNxHDEncoder::~TessarayDNxHDEncoder()
{
    close();
}

// Closes first, because releasing the handle needs the old width, ID and buffer size. A failed
// lookup leaves the ID at 0. The ID survives close, so the encoder can be opened again.
void TessarayDNxHDEncoder::computeGeometry()
{
    close();
    TessarayVideoEncoder::computeGeometry();
    m_compressedBufferSize = 0;
    m_compressionId = 0;
    if (!getDNxCompressionId(m_compressionId, quality(), resolution(), m_frameRate, pixelFormat()))
        m_compressionId = 0;
}

bool TessarayDNxHDEncoder::open(bool async)
{
    if (async)
        return false;
    if (m_opened)
        return true;
    m_handle = initDnx(codedWidthOf(m_compressionId, width()), height(), m_compressionId, isInterlaced(), pixelFormat(),
                       m_compressedBufferSize);
    if (!m_handle) {
        TSY_LOG("TessarayDNxHDEncoder:  Failed to open DNxHD encoder");
        return false;
    }
    // Two bytes per pixel: 1440 by 1080 takes 3110400 bytes. If the allocation fails, open still
    // succeeds and each encodeRaw answers 0.
    if (m_compressionId == kThinRasterId)
        m_scratch.reset(static_cast<uint8_t*>(alignedMalloc(size_t(kThinWidth) * size_t(height()) * 2, kScratchAlignment)));
    m_opened = true;
    return true;
}

void TessarayDNxHDEncoder::close()
{
    if (!m_opened)
        return;
    releaseDnx(m_handle, width(), m_compressionId, m_compressedBufferSize);
    m_handle = nullptr;
    m_scratch.reset();
    m_opened = false;
}

int TessarayDNxHDEncoder::encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize,
                                    int32_t /*frameNumber*/, const std::string& /*timecodeText*/,
                                    int64_t /*captureTime*/)
{
    if (!m_opened || !data)
        return 0;
    // Every frame of an ID is coded to the ID's size at the coded raster, in place in the output
    // given the codec's slack after it.
    const auto outputSize =
        uint32_t(getDNxFrameSize(m_compressionId, codedWidthOf(m_compressionId, width()), height()));
    if (outputSize != 0)
        output.allocate(outputSize + kDnxOutputSlack);
    if (!output.data()) {
        TSY_LOG("DNX Encoder: Failed to allocate out buffer with size: %i", int(outputSize));
        return 0;
    }
    // The codec reads the caller's picture directly unless it has to be squeezed; size and pointer
    // then both switch to the scratch picture, whose lines are 2880 bytes.
    const uint8_t* input = data;
    uint32_t inputSize = uint32_t(height()) * uint32_t(pitch());
    if (m_compressionId == kThinRasterId) {
        if (!m_scratch)
            return 0;
        scaleFrameStriped(data, m_scratch.get(), width(), height(), kThinWidth, height(), width() * 2, kThinWidth * 2,
                          kFamilyYuv8, 2);
        input = m_scratch.get();
        inputSize = uint32_t(kThinWidth) * uint32_t(height()) * 2;
    }
    // The codec is told the whole buffer size, slack included. A result of 0 means failure and
    // also sets the used length to 0.
    encodedSize = encodeDnx(m_handle, input, output.data(), inputSize, uint32_t(output.size()));
    output.setUsedLength(encodedSize);
    return encodedSize != 0 ? 1 : 0;
}
