/*
 * Reorders pixels inside the picture's own memory. Mirroring reverses each line by itself,
 * flipping exchanges lines from the outside inwards, and rotation runs the flip and then the same
 * line reversal. The 32-bit and 64-bit layouts and 8-bit 4:2:2 move as whole units, whereas v210
 * has to be taken apart into samples and put together again. Null data, or a line count or pitch
 * that is not positive, leaves the memory as it was.
 */
#include "video/PictureOrientation.h"

#include "video/ByteIo.h"

#include <algorithm>
#include <cstddef>
#include <vector>

using namespace byteio;

namespace {

// Bytes of `pixels` pixels of a line.
size_t lineBytes(PictureLayout layout, int pixels)
{
    switch (layout) {
    case PictureLayout::Yuv8: return size_t(pixels / 2) * 4;
    // A v210 line ends on a whole 16-byte block, so the count rounds up: 1280 pixels take 214
    // blocks, 3424 bytes.
    case PictureLayout::Yuv10: return size_t((pixels + 5) / 6) * 16;
    case PictureLayout::Pixels32: return size_t(pixels) * 4;
    case PictureLayout::Pixels64: return size_t(pixels) * 8;
    }
    return 0;
}

// Pixels that a pitch holds.
int pixelsInPitch(PictureLayout layout, int pitch)
{
    switch (layout) {
    case PictureLayout::Yuv8: return pitch / 4 * 2;
    // Rounds down here, so that the pixels counted lie wholly inside the pitch: 3456 bytes hold
    // 216 blocks, 1296 pixels.
    case PictureLayout::Yuv10: return pitch / 16 * 6;
    case PictureLayout::Pixels32: return pitch / 4;
    case PictureLayout::Pixels64: return pitch / 8;
    }
    return 0;
}

// Reverses the order of units of `size` bytes.
void reverseUnits(uint8_t* line, int count, size_t size)
{
    // Stopping at i < j leaves the middle unit of an odd count alone and keeps the two swapped
    // ranges from overlapping, which swap_ranges requires.
    for (int i = 0, j = count - 1; i < j; ++i, --j)
        std::swap_ranges(line + size_t(i) * size, line + size_t(i + 1) * size, line + size_t(j) * size);
}

// v210 samples of a line, read and written one field at a time.
uint32_t& fieldWord(uint32_t* words, int s) { return words[s / 12 * 4 + s % 12 / 3]; }

// Room for one v210 line, kept across the lines of a call.
struct Scratch {
    std::vector<uint32_t> words;
    std::vector<uint16_t> samples;
};

// Reverses the first `pixels` pixels of one line.
void reverseLine(PictureLayout layout, uint8_t* line, int pixels, Scratch& scratch)
{
    switch (layout) {
    case PictureLayout::Yuv8:
        reverseUnits(line, pixels / 2, 4);
        // The units have changed places but each still has its lumas in the old left-to-right
        // order; swapping bytes 1 and 3 reverses them while Cb and Cr stay put.
        for (int k = 0; k < pixels / 2; ++k)
            std::swap(line[4 * k + 1], line[4 * k + 3]);
        break;
    case PictureLayout::Yuv10: {
        const int pairs = pixels / 2, groups = (pixels + 5) / 6;
        std::vector<uint32_t>& words = scratch.words;
        words.resize(size_t(groups) * 4);
        for (size_t w = 0; w < words.size(); ++w)
            words[w] = loadLe32(line + 4 * w);
        // All samples are copied out before any is written back, because the first pairs written
        // overwrite fields that the last pairs still have to be read from.
        scratch.samples.resize(size_t(pairs) * 4);
        for (int s = 0; s < pairs * 4; ++s)
            scratch.samples[size_t(s)] = uint16_t(fieldWord(words.data(), s) >> (s % 3 * 10) & 0x3FF);
        // New pair k is old pair (pairs - 1 - k) with its lumas swapped.
        constexpr int kFrom[4] = {0, 3, 2, 1};
        // With 6 pixels there are 3 pairs: for k = 0 and c = 1 the source is sample 4 x 2 + 3 =
        // 11, so the last luma of the line becomes the first.
        for (int k = 0; k < pairs; ++k)
            for (int c = 0; c < 4; ++c) {
                const int s = 4 * k + c, shift = s % 3 * 10;
                uint32_t& w = fieldWord(words.data(), s);
                // Only the ten bits of this field are cleared, so samples of the last block that
                // lie beyond the reversed pixels also keep their values.
                w = (w & ~(0x3FFu << shift)) | uint32_t(scratch.samples[size_t(4 * (pairs - 1 - k) + kFrom[c])]) << shift;
            }
        for (size_t w = 0; w < words.size(); ++w)
            storeLe32(line + 4 * w, words[w]);
        break;
    }
    case PictureLayout::Pixels32:
        reverseUnits(line, pixels, 4);
        break;
    case PictureLayout::Pixels64:
        reverseUnits(line, pixels, 8);
        break;
    }
}

bool usable(const uint8_t* data, int lines, int pitch) { return data && lines > 0 && pitch > 0; }

} // namespace

void mirrorLines(PictureLayout layout, uint8_t* data, int lines, int pitch)
{
    if (!usable(data, lines, pitch))
        return;
    Scratch scratch;
    // Padding at the end of a line takes part and comes out at its start: a 1280-pixel v210
    // picture in a 3456-byte pitch begins at pixel 16 afterwards.
    for (int y = 0; y < lines; ++y)
        reverseLine(layout, data + ptrdiff_t(y) * pitch, pixelsInPitch(layout, pitch), scratch);
}

void flipTopBottom(PictureLayout layout, uint8_t* data, int width, int lines, int pitch)
{
    if (!usable(data, lines, pitch) || width <= 0)
        return;
    // The cap keeps a width larger than the pitch from reaching into the next line, which would
    // mix neighbouring lines and run past the last one.
    const size_t bytes = std::min(lineBytes(layout, width), size_t(pitch));
    for (int i = 0, j = lines - 1; i < j; ++i, --j)
        std::swap_ranges(data + ptrdiff_t(i) * pitch, data + ptrdiff_t(i) * pitch + bytes, data + ptrdiff_t(j) * pitch);
}

void rotate180(PictureLayout layout, uint8_t* data, int width, int lines, int pitch)
{
    if (!usable(data, lines, pitch) || width <= 0)
        return;
    // Capped before both steps, since the line reversal does not check the width against the pitch
    // itself.
    width = std::min(width, pixelsInPitch(layout, pitch));
    flipTopBottom(layout, data, width, lines, pitch);
    Scratch scratch;
    for (int y = 0; y < lines; ++y)
        reverseLine(layout, data + ptrdiff_t(y) * pitch, width, scratch);
}
