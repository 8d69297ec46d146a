#pragma once
// Stereo CineForm: the left eye coded by this encoder, the right eye by a second one built with
// the same arguments, the two samples joined into one stereo sample. Synchronous only.

#include "encode/TessarayCFHDEncoder.h"

#include <memory>

class TessarayCFHD3DMuxEncoder final : public TessarayCFHDEncoder {
public:
    TessarayCFHD3DMuxEncoder(TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat, int32_t quality,
                             const TessarayGuid& guid, int32_t timecodeBase, CFHDStreamFlags flags);
    ~TessarayCFHD3DMuxEncoder() override;

    void getMode(int32_t* mode) override { *mode = kModeSync; }
    bool open(bool async) override;
    void close() override;

    // Codes both eyes of a stereo frame buffer into one stereo sample; 0 for any other input.
    int encode(std::shared_ptr<TessarayFrameBuffer> input, TessarayFrameBuffer& output, uint32_t& encodedSize,
               int32_t frameNumber, const std::string& timecodeText, int64_t captureTime) override;

    int encodeRaw(const uint8_t*, TessarayFrameBuffer&, uint32_t&, int32_t, const std::string&, int64_t) override
    {
        return 0;
    }
    int encodeBuffer(TessarayFrameBuffer& frame, TessarayFrameBuffer& output, uint32_t& encodedSize,
                     int32_t frameNumber, const std::string& timecodeText, int64_t captureTime) override;
    bool submitAsync(const uint8_t*, int32_t, const std::string&, int64_t) override { return false; }
    int asyncDepth() const override { return 0; }
    bool getAsyncResult(void**, const uint8_t**, uint32_t*, int32_t*, bool) override { return false; }
    void releaseAsync(void*) override {}

private:
    std::unique_ptr<TessarayCFHDEncoder> m_right;
};
