#pragma once
// DVCPRO 25, 50 and HD (qualities 1300, 1301, 1302) coded by the media toolkit from 8-bit 4:2:2
// or v210 pictures (the latter handed over in the two-plus-eight layout).

#include "encode/AmtToolkitEncoder.h"

// The stored raster of a coded frame and its horizontal ratio to the display width.
struct DvcCodedPicture {
    int32_t storedWidth = 0, storedHeight = 0;
    int32_t ratioNumerator = 0, ratioDenominator = 0;
};

class TessarayDVCEncoder final : public AmtToolkitEncoder {
public:
    static constexpr int32_t kSlots = 32;

    explicit TessarayDVCEncoder(const TessarayEncoderParams& params);

    int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize, int32_t frameNumber,
                  const std::string& timecodeText, int64_t captureTime) override;

    // Of the last coded frame.
    const DvcCodedPicture& codedPicture() const { return m_codedPicture; }

private:
    DvcCodedPicture m_codedPicture;
};
