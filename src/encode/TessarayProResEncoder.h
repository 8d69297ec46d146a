#pragma once
// The encoder of ProRes recordings (codec codes prores and prores_sd) over the system's own
// ProRes codec. The quality picks the profile (100 Proxy to 104 4444); every frame header
// declares the take's colour (TakeColour.h): BT.2020 with PQ or HLG for HDR inputs, else that of
// the raster. Synchronous only.

#include "encode/TessarayEncoderParams.h"
#include "encode/TessarayVideoEncoder.h"
#include "prores/ProResCodec.h"

class TessarayProResEncoder final : public TessarayVideoEncoder {
public:
    // With `cbr` every frame is coded to the same size, the profile's target at this raster (its
    // nominal data rate), and padded to it.
    TessarayProResEncoder(TessarayResolution_t resolution, const TessarayEncoderParams& params, bool cbr);
    ~TessarayProResEncoder() override;

    // Refuses `async`; false, logged, when the codec cannot be made.
    bool open(bool async) override;
    void close() override;
    // 1 once the picture was handed to the codec; `encodedSize` is 0 when coding failed.
    int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize, int32_t frameNumber,
                  const std::string& timecodeText, int64_t captureTime) override;

    // The size of every output buffer (the profile's largest frame at this size).
    int32_t frameBytes() const { return m_frameBytes; }

private:
    ProResEncoderHandle m_handle = nullptr;
    int32_t m_frameBytes = 0;
    bool m_cbr;
    TessarayEncoderParams m_params;
};
