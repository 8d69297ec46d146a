#pragma once
// The decoder of ProRes frames over the system's own ProRes codec, into 2vuy, v210, r210 or
// 12-bit RGB (the codec's 'b64a' in little-endian words: A, R, G, B, the system's RGB12 pixels).

#include "decode/TessarayVideoDecoder.h"

struct ProResDecoderCell;

class TessarayProResDecoder final : public TessarayVideoDecoder {
public:
    using TessarayVideoDecoder::TessarayVideoDecoder;
    ~TessarayProResDecoder() override;

    // Pixel formats 1, 2, 3, 5 and 7 only (else 0xE000870B). Pictures narrower than UHD decode
    // on one codec thread: a clip has several decoder threads of its own.
    TessarayResult open() override;
    TessarayResult close() override;
    // No destination: 0 with nothing decoded. A frame that is damaged, or wider or taller than
    // the decoder, gives 0xE0008709; a smaller one fills the top left of the picture, the rest
    // of which is black.
    TessarayResult decode(const uint8_t* data, uint64_t size, uint8_t* destination) override;
    // As decode, recording the size of the frame's own picture in the destination (a 1998-pixel
    // frame in a 2048-pixel raster is 1998 wide).
    TessarayResult decodeFrame(const TessarayFrameBuffer& source, TessarayVideoFrameBuffer& destination) override;

private:
    // Black over the picture's columns right of and lines below a decoded frame of that raster.
    void blackenUncovered(uint8_t* destination, int32_t frameWidth, int32_t frameLines) const;

    ProResDecoderCell* m_codec = nullptr;
};
