#pragma once
// AVC-Intra (class 50 and 100) and XAVC Intra frames into v210 pictures, through the decoding
// stream of RoviAVCIdecoder, which `open` makes and which lives as long as the decoder.

#include "decode/RoviAVCIdecoder.h"
#include "decode/TessarayVideoDecoder.h"

#include <memory>

class TessarayAVCIDecoder final : public TessarayVideoDecoder {
public:
    // The frame-rate code is not needed to decode; `xavc` marks XAVC Intra clips.
    TessarayAVCIDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat, int32_t frameRateCode,
                        bool xavc);

    // Pixel formats other than YUV10 give TSY_E_DECODER_PIXEL_FORMAT.
    TessarayResult open() override;
    // Every frame is decoded, whatever its size. A frame that does not decode to a picture of
    // the decoder's size fails with TSY_E_FAIL; so does a decoder not opened.
    TessarayResult decode(const uint8_t* data, uint64_t size, uint8_t* destination) override;

private:
    bool m_xavc;
    std::shared_ptr<RoviAVCIdecoder> m_stream;
};
