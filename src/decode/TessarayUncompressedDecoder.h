#pragma once
// The decoder of codecs whose frames reach the decoders already as pictures (uncompressed
// recordings, and the pictures that readers decode themselves): it copies.

#include "decode/TessarayVideoDecoder.h"

class TessarayUncompressedDecoder : public TessarayVideoDecoder {
public:
    using TessarayVideoDecoder::TessarayVideoDecoder;

    // Each destination line takes the source's share of the bytes (source size / lines), cut to
    // the destination pitch. A destination without lines is refused.
    TessarayResult decodeFrame(const TessarayFrameBuffer& source, TessarayVideoFrameBuffer& destination) override;
    // Copies frameSize() bytes; a frame shorter than that is refused, so that no part of an
    // earlier picture is passed off as this one.
    TessarayResult decode(const uint8_t* data, uint64_t size, uint8_t* destination) override;
};
