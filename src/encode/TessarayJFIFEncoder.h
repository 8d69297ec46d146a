#pragma once
// The Avid JFIF ratios other than 2:1s and 3:1 (qualities 200-203, 205, 206) coded by the media
// toolkit on a standard-definition raster with black vertical-interval lines above. HD pictures
// are scaled down first; at 50, 59.94 and 60 frames a second only every second picture is coded
// unless high-frame-rate recording is on.

#include "encode/AmtToolkitEncoder.h"

#include <vector>

class TessarayJFIFEncoder final : public AmtToolkitEncoder {
public:
    static constexpr int32_t kSlots = 16;

    explicit TessarayJFIFEncoder(const TessarayEncoderParams& params);

    // 1 with the frame, or 1 with size 0 for a picture left out at a high rate; 0 on failure.
    int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize, int32_t frameNumber,
                  const std::string& timecodeText, int64_t captureTime) override;

private:
    bool dropsAlternateFrames() const;

    bool m_sd625 = true;
    bool m_skipToggle = true;
    std::vector<uint8_t> m_uyvy; // a v210 picture converted to 8 bits
};
