#pragma once
// DV and DVCPRO HD pictures through the software DV decoders: the 100 Mb/s decoder when the
// pictures are wanted as v210, the 25 Mb/s one (2vuy) otherwise. The frame structure is read
// from the first frame after construction or close and serves the frames after it.

#include "decode/DvDecoder.h"
#include "decode/TessarayVideoDecoder.h"

#include <memory>

class TessarayDVDecoder : public TessarayVideoDecoder {
public:
    TessarayDVDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat);
    ~TessarayDVDecoder() override;

    TessarayResult close() override;
    TessarayResult decode(const uint8_t* data, uint64_t size, uint8_t* destination) override;

private:
    std::unique_ptr<DvDecoder> m_decoder;
    bool m_initialised = false;
};
