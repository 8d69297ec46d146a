#pragma once
// The encoder of DNxHD and DNxHR recordings. The compression ID follows from quality,
// resolution, frame rate and pixel format; 8-bit and v210 pictures go to the library as they
// are, and 8-bit 1080p pictures of the thin-raster ID 1259 are scaled to 1440 pixels wide.
// Synchronous only.

#include "encode/TessarayVideoEncoder.h"

#include <memory>

struct DnxEncoder;

class TessarayDNxHDEncoder final : public TessarayVideoEncoder {
public:
    TessarayDNxHDEncoder(TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat, int32_t quality,
                         TessarayFramerate_t frameRate);
    ~TessarayDNxHDEncoder() override;

    // Refuses `async`; false, logged, when the library cannot make this compression ID.
    bool open(bool async) override;
    // Gives the library encoder back to the shared cache.
    void close() override;
    // The output holds the format's whole compressed frame size; `encodedSize` the bytes used.
    int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize, int32_t frameNumber,
                  const std::string& timecodeText, int64_t captureTime) override;
    // Also closes the encoder and works the compression ID out again.
    void computeGeometry() override;

    // 0 when no ID fits the settings.
    int32_t compressionId() const { return m_compressionId; }

private:
    struct ScratchFree {
        void operator()(uint8_t* block) const;
    };

    TessarayFramerate_t m_frameRate;
    int32_t m_compressionId = 0;
    uint32_t m_compressedBufferSize = 0;
    DnxEncoder* m_handle = nullptr;
    std::unique_ptr<uint8_t, ScratchFree> m_scratch; // the thin raster's scaled picture
};
