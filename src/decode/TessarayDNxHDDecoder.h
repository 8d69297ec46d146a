#pragma once
// The decoder of DNxHD and DNxHR frames over the DNx library, which gives 8-bit 4:2:2, v210 or
// 10-bit RGB ('r210') pictures straight into the destination; the 1440-wide frames of ID 1259
// are scaled to the decoder's width.

#include "decode/TessarayVideoDecoder.h"

#include <vector>

struct DnxDecoder;

class TessarayDNxHDDecoder final : public TessarayVideoDecoder {
public:
    TessarayDNxHDDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat, int32_t compressionId,
                         bool interlaced);
    ~TessarayDNxHDDecoder() override;

    // 0xE0008708 when the library cannot decode this compression ID into this pixel format.
    TessarayResult open() override;
    TessarayResult close() override;
    // 0xE0008709 when the library refuses the frame (damaged, or of another format).
    TessarayResult decode(const uint8_t* data, uint64_t size, uint8_t* destination) override;

    int32_t compressionId() const { return m_compressionId; }
    bool interlaced() const { return m_interlaced; }

private:
    void checkFramePixelFormat(const uint8_t* data, uint64_t size);

    int32_t m_compressionId;
    bool m_interlaced;
    DnxDecoder* m_handle = nullptr;
    bool m_thinRaster; // ID 1259: decoded 1440 wide, then scaled
    std::vector<uint8_t> m_work; // the thin raster's picture before it is scaled
    bool m_mismatchLogged = false;
};
