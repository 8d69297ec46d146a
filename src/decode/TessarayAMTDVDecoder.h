#pragma once
// DVCPRO frames decoded through a media toolkit data stream: the compressed frame goes in, the
// toolkit's uncompressed picture comes back through a copy callback into the destination, by the
// split 10-bit repack for 10-bit pictures and as it is for 8-bit ones.
//
// The toolkit's copy callbacks carry no pointer back to their decoder. Decoders are numbered in
// 32 slots as they open (the 33rd shares slot 0 with the first), but what a callback writes to
// lives in the decoder itself and is found through the calling thread for the length of the
// toolkit call, so decoders that share a slot may decode at the same time.

#include "decode/TessarayVideoDecoder.h"
#include "sdk/amt/AmtToolkit.h"

#include <cstdint>
#include <string>

class TessarayAMTDVDecoder : public TessarayVideoDecoder {
public:
    static constexpr int32_t kSlotCount = 32;

    TessarayAMTDVDecoder(int32_t width, int32_t height, TessarayFramerate_t frameRate, TessarayPixelFormat_t pixelFormat);
    ~TessarayAMTDVDecoder() override;

    // Takes the next slot.
    TessarayResult open() override;
    // Ends the stream and drops both descriptions; the next decode makes a new stream.
    TessarayResult close() override;
    TessarayResult decode(const uint8_t* data, uint64_t size, uint8_t* destination) override;

    // The "AmtMediaAttributes" text of the decoder's uncompressed output or of its compressed
    // input of `frameSize`-byte frames.
    std::string buildAmtMediaAttributes(bool compressed, uint64_t frameSize) const;

    int32_t slot() const { return m_slot; }

private:
    // Where the toolkit's picture goes during one decode.
    struct CopyTarget {
        uint8_t* destination = nullptr;
        bool splitTenBit = false;
        bool copied = false;
    };
    static int copyPicture(const void* data, int32_t size);
    bool place(const uint8_t* data, size_t size, const CopyTarget& target) const;

    TessarayFramerate_t m_frameRate;
    std::string m_uncompressedDescription, m_compressedDescription;
    AmtDataStream m_stream;
    bool m_streamCreated = false;
    int32_t m_slot = -1;
    CopyTarget m_target;
};
