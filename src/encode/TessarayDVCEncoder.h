#pragma once
// DVCPRO 25, 50 and HD (qualities 1300, 1301, 1302) coded by the media toolkit from 8-bit 4:2:2
// or v210 pictures (the latter handed over in the two-plus-eight layout).

#include "encode/AmtToolkitEncoder.h"

class TessarayDVCEncoder final : public AmtToolkitEncoder {
public:
    static constexpr int32_t kSlots = 32;

    explicit TessarayDVCEncoder(const TessarayEncoderParams& params);

    // The output records the stored raster and its horizontal ratio to the display width.
    int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize, int32_t frameNumber,
                  const std::string& timecodeText, int64_t captureTime) override;
};
