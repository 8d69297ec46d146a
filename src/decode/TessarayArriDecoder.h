#pragma once
// The decoder of two-eye ARRIRAW frames: the reader delivers both eyes' pictures one after the
// other in one frame, and the decoder hands each half to its eye of a stereo buffer.

#include "decode/TessarayUncompressedDecoder.h"

class TessarayArriDecoder final : public TessarayUncompressedDecoder {
public:
    using TessarayUncompressedDecoder::TessarayUncompressedDecoder;

    // The first half of the source into the destination, the second half into its right eye.
    // Refused unless the destination is a stereo buffer that holds a half in each eye.
    TessarayResult decodeFrame(const TessarayFrameBuffer& source, TessarayVideoFrameBuffer& destination) override;
    // Nothing is carried; the out value is left as it was.
    TessarayResult getStringMetadata(int32_t type, std::string& out) override;
    TessarayResult getIntMetadata(int32_t type, uint32_t& out) override;
};
