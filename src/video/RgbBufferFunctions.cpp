/*
 * Converts 10-bit RGB words with one load, one shift and one store each; the byte orders and the
 * shift direction are what tell the conversions apart. The named functions choose an operation and
 * turn bytes into words, and transformWords lets the SSE4.1 form take the leading words before
 * finishing in scalar code. swapPixelBytes64 divides its work in the same way.
 */
#include "video/RgbBufferFunctions.h"

#include "video/ByteIo.h"
#include "video/VideoSimd.h"
#include "video/WordOps.h"
#include "video/x86/CscKernelsSse41.h"

#include <algorithm>

using namespace byteio;

namespace csc {

void transformWords(WordOp op, const uint8_t* source, uint8_t* destination, size_t words)
{
    if (!source || !destination)
        return;
    const size_t done = videoSimdEnabled() ? sse41::transformWords(op, source, destination, words) : 0;
    for (size_t i = done; i < words; ++i) {
        const uint8_t* in = source + 4 * i;
        uint8_t* out = destination + 4 * i;
        // Each word is loaded completely before it is stored, so source and destination may
        // coincide. The shift by 2 moves the lowest field between bit 2 and bit 0: an R of 1 is
        // 0x00400000 before the shift right and 0x00100000 after it.
        switch (op) {
        case WordOp::Rgb10LeToR210: storeBe32(out, loadLe32(in) >> 2); break;
        case WordOp::Dpx10ToR210: storeBe32(out, loadBe32(in) >> 2); break;
        case WordOp::R210ToDpx10: storeBe32(out, loadBe32(in) << 2); break;
        case WordOp::R210ToRgb10Le: storeLe32(out, loadBe32(in) << 2); break;
        }
    }
}

} // namespace csc

void convertRgb10LeToR210(const uint8_t* source, uint8_t* destination, size_t byteCount)
{
    csc::transformWords(csc::WordOp::Rgb10LeToR210, source, destination, byteCount / 4);
}

void convertRgb10LeToR210InPlace(uint8_t* buffer, size_t byteCount) { convertRgb10LeToR210(buffer, buffer, byteCount); }

void convertDpx10ToR210(const uint8_t* source, uint8_t* destination, size_t byteCount)
{
    csc::transformWords(csc::WordOp::Dpx10ToR210, source, destination, byteCount / 4);
}

void convertR210ToDpx10(const uint8_t* source, uint8_t* destination, size_t byteCount)
{
    csc::transformWords(csc::WordOp::R210ToDpx10, source, destination, byteCount / 4);
}

void swapPixelBytes64(uint8_t* buffer, int width, int height)
{
    if (!buffer || width <= 0 || height <= 0)
        return;
    // Widened before multiplying, so the pixel count is not limited to int.
    const size_t units = size_t(width) * size_t(height);
    const size_t done = videoSimdEnabled() ? csc::sse41::swapBytes64(buffer, units) : 0;
    for (size_t i = done; i < units; ++i)
        std::reverse(buffer + 8 * i, buffer + 8 * i + 8);
}

uint32_t readBigEndian32(const uint8_t* bytes) { return loadBe32(bytes); }
uint16_t readBigEndian16(const uint8_t* bytes) { return loadBe16(bytes); }

// The limit is itself a possible result, so an array needs its last index here, not its length.
int clampIndex(int value, int limit) { return value < 0 ? 0 : std::min(value, limit); }
