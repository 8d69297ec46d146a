// One compressed ProRes frame, decoded into a destination of exactly the size it needs (the
// sanitizers see any access beyond it or beyond the input). The byte after the frame's own size
// chooses the pixel format, the decode type and whether alpha is skipped; without it the frame
// goes to "2vuy" at full size, alpha skipped.

#include "FuzzSupport.h"

#include "prores/ProResCodec.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResFrameHeader.h"

#include <vector>

using namespace ProResPixelFormat;

namespace {

struct Format {
    uint32_t code;
    int32_t bytesPerPixel; // 0: "v210", six pixels in 16 bytes
};

constexpr Format kFormats[] = {
    {k2vuy, 2}, {kV210, 0}, {kV216, 4}, {kY408, 4}, {kR408, 4}, {kV408, 4}, {kY416, 8}, {kR4fl, 16},
    {kArgb, 4}, {kBgra, 4}, {kR10k, 4}, {kR210, 4}, {kB64a, 8}, {kN302, 4}, {kL302, 4},
};

// Pictures above this many pixels are not decoded: their destination alone would be too big
// for a fuzzing process.
constexpr int64_t kMaxPixels = int64_t(1) << 21;

int32_t readBe32(const uint8_t* p)
{
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ProResDecoderHandle decoder = createProResDecoder(1, nullptr);
    if (size < 4 || size > size_t(INT32_MAX))
        return -1;
    const int32_t frameSize = readBe32(data);
    const uint8_t choice = frameSize > 0 && size_t(frameSize) < size ? data[frameSize] : 0;
    const Format format = kFormats[choice % std::size(kFormats)];
    const int32_t decodeType = (choice / std::size(kFormats)) % 3;
    const uint8_t skipAlpha = choice & 0x80 ? 0 : 1;

    // The destination follows the header's picture size where there is a readable header;
    // anything else is refused before the destination is looked at.
    ProResFrameHeaderInfo header;
    const bool readable = frameSize > 20 && size_t(frameSize) <= size && parseProResFrameHeader(data, frameSize, header);
    const int32_t width = readable ? (decodeType == kProResDecodeHalfSize ? header.width >> 1 : header.width) : 16;
    const int32_t height = readable ? (decodeType == kProResDecodeFull ? header.height : header.height >> 1) : 16;
    if (width < 1 || height < 1 || int64_t(width) * height > kMaxPixels)
        return 0;
    const int32_t pitch = format.bytesPerPixel ? width * format.bytesPerPixel : (width + 5) / 6 * 16;
    std::vector<uint8_t> picture(size_t(pitch) * size_t(height));
    const ProResPixelBuffer destination{picture.data(), pitch, format.code, width, height};
    const int32_t result = decodeProResFrame(decoder, data, int32_t(size), &destination, decodeType, skipAlpha);
    FUZZ_CHECK(result > 0 || result == kProResDamagedSlices || result == kProResBadFrame ||
               result == kProResBadDestination || result == kProResNoKernel || result == kProResBadArgument);
    FUZZ_CHECK(result <= 0 || result == frameSize);
    return 0;
}
