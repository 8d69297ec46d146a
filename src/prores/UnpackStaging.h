#pragma once
// The source area an unpack kernel reads: the macroblock in place when it is whole and aligned,
// else a 16-line copy with the picture's last line and last pixel (or pixel pair) repeated, so
// that scalar and vector kernels see the same 16x16 pixels and nothing outside the picture.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The widest macroblock line: 16 "r4fl" pixels.
constexpr int32_t kMaxUnpackLineBytes = 16 * 16;

struct UnpackStagingImage {
    alignas(16) uint8_t bytes[16 * kMaxUnpackLineBytes];
};

struct UnpackSource {
    const uint8_t* base;
    ptrdiff_t pitch;
    const uint8_t* line(int l) const { return base + l * pitch; }
};

// pixelBytes is B; pairs is true for "2vuy" and "v216", whose lines are made of whole pixel pairs.
inline UnpackSource stageMacroblock(const uint8_t* src, int32_t rows, int32_t cols, int32_t pitch,
                                    int32_t pixelBytes, bool pairs, UnpackStagingImage& staging)
{
    if (rows == 16 && cols == 16 && reinterpret_cast<uintptr_t>(src) % 16 == 0 && pitch % 16 == 0)
        return {src, pitch};
    const int32_t lineBytes = 16 * pixelBytes;
    const int32_t unit = pairs ? 2 * pixelBytes : pixelBytes;
    // Whole units only: an odd pixel count of a pair format reads its last pair whole.
    const int32_t validBytes = (cols * pixelBytes + unit - 1) / unit * unit;
    for (int32_t l = 0; l < 16; ++l) {
        uint8_t* out = staging.bytes + l * lineBytes;
        std::memcpy(out, src + ptrdiff_t(std::min(l, rows - 1)) * pitch, size_t(validBytes));
        for (int32_t b = validBytes; b < lineBytes; b += unit)
            std::memcpy(out + b, out + validBytes - unit, size_t(unit));
    }
    return {staging.bytes, lineBytes};
}
