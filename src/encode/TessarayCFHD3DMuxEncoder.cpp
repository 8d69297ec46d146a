/*
 * Codes the two eyes of a stereo frame one after the other, each with its own library encoder, and
 * muxes the two samples into the caller's output buffer. The base class is the left encoder and
 * m_right the right one, so both have to be opened and closed together. Each eye gets the same
 * frame number, timecode and capture time.
 */
#include "encode/TessarayCFHD3DMuxEncoder.h"

#include "base/TessarayDbg.h"
#include "encode/CfhdStereoMux.h"

TessarayCFHD3DMuxEncoder::TessarayCFHD3DMuxEncoder(TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat,
                                                   int32_t quality, const TessarayGuid& guid, int32_t timecodeBase,
                                                   CFHDStreamFlags flags)
    : TessarayCFHDEncoder(resolution, pixelFormat, quality, guid, timecodeBase, flags),
      m_right(std::make_unique<TessarayCFHDEncoder>(resolution, pixelFormat, quality, guid, timecodeBase, flags))
{
}

TessarayCFHD3DMuxEncoder::~TessarayCFHD3DMuxEncoder()
{
    // The call is qualified because a destructor must not rely on overrides; m_right still exists
    // here. The base destructor then finds the encoder closed and does nothing.
    TessarayCFHD3DMuxEncoder::close();
}

bool TessarayCFHD3DMuxEncoder::open(bool async)
{
    if (async)
        return false;
    if (!m_right->open(false)) {
        TSY_LOG("CFHD3DMuxEncoder::open:  Cannot alloc open right frame encoder!\n");
        return false;
    }
    // If the base fails after creating its encoder, it calls the virtual close(), which lands in
    // this class and closes the right eye too.
    return TessarayCFHDEncoder::open(false);
}

void TessarayCFHD3DMuxEncoder::close()
{
    TessarayCFHDEncoder::close();
    m_right->close();
}

int TessarayCFHD3DMuxEncoder::encodeBuffer(TessarayFrameBuffer& /*frame*/, TessarayFrameBuffer& /*output*/,
                                           uint32_t& /*encodedSize*/, int32_t /*frameNumber*/,
                                           const std::string& /*timecodeText*/, int64_t /*captureTime*/)
{
    return 0;
}

int TessarayCFHD3DMuxEncoder::encode(std::shared_ptr<TessarayFrameBuffer> input, TessarayFrameBuffer& output,
                                     uint32_t& encodedSize, int32_t frameNumber, const std::string& timecodeText,
                                     int64_t captureTime)
{
    // The input is let go on every path when `input` leaves scope.
    if (!input) {
        TSY_LOG("CFHD3DMuxEncoder::encode: NULL buffer!\n");
        return 0;
    }
    if (!input->isStereo() || !input->rightEyeData()) {
        TSY_LOG("CFHD3DMuxEncoder::encode: not a 3D buffer!\n");
        return 0;
    }
    if (!isOpened())
        return 0;
    const void* left = nullptr;
    const void* right = nullptr;
    size_t leftSize = 0, rightSize = 0;
    // The samples stay in library memory, one per encoder, so coding the right eye does not
    // replace the left sample. The output is not touched until both eyes are coded.
    if (!encodeToLibrary(input->data(), frameNumber, timecodeText, captureTime, &left, &leftSize)) {
        TSY_LOG("CFHD3DMuxEncoder::encode:  Failed to encode L frame!\n");
        return 0;
    }
    if (!m_right->encodeToLibrary(input->rightEyeData(), frameNumber, timecodeText, captureTime, &right,
                                  &rightSize)) {
        TSY_LOG("CFHD3DMuxEncoder::encode:  Failed to encode R frame!\n");
        return 0;
    }
    // The 16 bytes are room beyond the two samples: 500000 and 480000 bytes give a capacity of
    // 980016. The used length is set afterwards to what the mux really wrote.
    const size_t capacity = leftSize + rightSize + 16;
    uint8_t* memory = output.allocate(capacity);
    if (!memory) {
        TSY_LOG("CFHD3DMuxEncoder::encode:  alloc for L+R buffer failed!\n");
        return 0;
    }
    const size_t muxed = muxCfhdStereo(static_cast<const uint8_t*>(left), leftSize,
                                       static_cast<const uint8_t*>(right), rightSize, memory, capacity);
    if (muxed == 0) {
        TSY_LOG("CFHD3DMuxEncoder::encode:  Failed to mux L & R frames!\n");
        output.setUsedLength(0);
        return 0;
    }
    output.setUsedLength(muxed);
    encodedSize = uint32_t(muxed);
    return 1;
}
