/*
 * Checks the prefix of a DNx picture, then reads its raster, scan and pixel layout from fixed
 * big-endian fields. A refused prefix leaves the result untouched, while a zero width or height
 * returns false with the fields already filled.
 */
#include "video/DnxFrameHeader.h"

#include "video/ByteIo.h"

namespace {

constexpr size_t kHeaderBytes = 0x280;
constexpr size_t kScanByte = 5;
constexpr size_t kLinesField = 0x18;
constexpr size_t kSamplesField = 0x1A;
constexpr size_t kDepthByte = 0x21;
constexpr size_t kCompressionIdField = 0x28;
constexpr size_t kChromaByte = 0x2C;

} // namespace

using byteio::loadBe16;
using byteio::loadBe32;

bool parseDnxFrameHeader(std::span<const uint8_t> picture, DnxFrameHeader& header)
{
    // The prefix: two zero bytes, the header size (at least 0x280) and a version of 1 to 3.
    if (picture.size() < kHeaderBytes)
        return false;
    const uint8_t* p = picture.data();
    const uint16_t headerSize = loadBe16(p + 2);
    if (p[0] != 0 || p[1] != 0 || headerSize < kHeaderBytes || headerSize > picture.size() || p[4] < 1 || p[4] > 3)
        return false;
    header.compressionId = int32_t(loadBe32(p + kCompressionIdField));
    header.interlaced = (p[kScanByte] & 2) != 0;
    header.width = loadBe16(p + kSamplesField);
    // An interlaced header counts one field's lines: 540 gives 1080.
    header.height = loadBe16(p + kLinesField) * (header.interlaced ? 2 : 1);
    const int depth = p[kDepthByte] >> 5; // 1 8-bit, 2 10-bit, 3 12-bit
    const bool fullChroma = (p[kChromaByte] & 0x40) != 0;
    // The chroma bit matters only at 10 bits; depth codes other than 2 and 3 give index 0.
    header.pixelFormatIndex = depth == 3 ? 3 : depth == 2 ? (fullChroma ? 2 : 1) : 0;
    return header.width > 0 && header.height > 0;
}
