#pragma once
// The decoder of IMX (D-10) frames: intra-coded MPEG-2 4:2:2 pictures, decoded by the system's
// own MPEG-2 decoder and written as 2vuy. The coded lines above the decoder's height (the
// vertical blanking lines a D-10 frame carries) are left out.

#include "decode/TessarayVideoDecoder.h"
#include "video/Mpeg2Decoder.h"

class TessarayIMXDecoder final : public TessarayVideoDecoder {
public:
    TessarayIMXDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat);
    ~TessarayIMXDecoder() override;

    // Frees the MPEG-2 decoder's picture stores; the next frame sets them up again.
    TessarayResult close() override;
    // Also records the picture size in the destination.
    TessarayResult decodeFrame(const TessarayFrameBuffer& source, TessarayVideoFrameBuffer& destination) override;
    // The first frame sets the MPEG-2 decoder up (a frame without a sequence header cannot,
    // and the next frame tries again). A frame that is not an intra 4:2:2 picture no wider than
    // the decoder, or that is damaged, gives 0xE0008000.
    TessarayResult decode(const uint8_t* data, uint64_t size, uint8_t* destination) override;

private:
    Mpeg2Decoder m_engine; // large: decoders live on the heap
    bool m_engineReady = false;
};
