#pragma once
// The encoder of JPEG 2000 recordings: each picture, or each field of an interlaced one, becomes
// one codestream. Lossy qualities fill every frame to one constant size (the bit rate divided by
// the frame rate), so the file's frames can be found by arithmetic; lossless frames are as long
// as their codestreams.

#include "encode/TessarayEncoderParams.h"
#include "encode/TessarayVideoEncoder.h"

#include <vector>

class TessarayJ2KEncoder final : public TessarayVideoEncoder {
public:
    explicit TessarayJ2KEncoder(const TessarayEncoderParams& params);

    // 0 for a null picture or a picture whose codestreams did not fit the frame; else 1.
    int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize, int32_t frameNumber,
                  const std::string& timecodeText, int64_t captureTime) override;

    // Bytes of a lossy frame: the quality's bit rate over the frame rate.
    int32_t frameBytes() const;

private:
    bool isLossless() const;

    TessarayEncoderParams m_params;
    std::vector<uint8_t> m_frameBuffer; // made on the first picture
    std::vector<uint8_t> m_unpacked; // a v210 picture as 16-bit Cb Y Cr Y
};
