#pragma once
// JPEG 2000 frames into 8-bit 2vuy or 10-bit v210 pictures. A frame holds one codestream, or two
// for an interlaced picture stored as fields: the first gives the even lines, the second the
// odd ones. Each codestream is read from memory by OpenJPEG; its samples are brought to the
// picture's precision.

#include "decode/TessarayVideoDecoder.h"

class TessarayJ2KDecoder final : public TessarayVideoDecoder {
public:
    using TessarayVideoDecoder::TessarayVideoDecoder;

    // A codestream that fails to decode, or whose picture is not 4:2:2 of the decoder's size
    // (or field size), fails the frame with TSY_E_DECODER_DECODE. Pixel formats other than YUV8
    // and YUV10 give TSY_E_DECODER_PIXEL_FORMAT.
    TessarayResult decode(const uint8_t* data, uint64_t size, uint8_t* destination) override;
};
