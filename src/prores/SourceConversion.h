#pragma once
// Preparation of source rows before they are unpacked, one macroblock row (1 to 16 lines) at a
// time over the picture's whole width, into the encoder worker's own row buffer. The caller's
// frame is only read: frames are shared with the other consumers of the channel.
//
// - "v210", and RGB sources coded at 4:2:2 (32, "R10k", "r210", "b64a"), become "v216" rows:
//   per pixel pair the little-endian 16-bit values Cb, Y'0, Cr, Y'1 at 8-bit studio levels
//   times 256 (black 4096, white 60160, neutral chroma 32768). RGB chroma is taken with a
//   [1 2 1] filter centred on the even pixel, the edge pixels standing in for their missing
//   neighbours; an odd last pixel is repeated to complete its pair.
// - Y'CbCr sources with chroma on every pixel ("y408", "r408", "v408", "y416", "r4fl") coded at
//   4:2:2 are copied with the Cb and Cr of every even pixel smoothed by [1 2 1]/4, so that the
//   4:2:2 unpack kernel, which takes the even pixels' chroma, gets filtered chroma.
// - Every other source, and every source coded at 4:4:4, is unpacked as it is.

#include <cstdint>

// conversion(src, srcPitch, dst, dstPitch, width, lines, matrix); matrix 1 is BT.709, any other
// value BT.601 (read only by the RGB converters). dst must hold `lines` lines of
// sourceConversionPitch bytes.
using ProResRowConversion = void (*)(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
                                     int32_t width, int32_t lines, int32_t matrix);

struct SourceConversion {
    ProResRowConversion convert = nullptr; // null: the source rows are unpacked in place
    uint32_t unpackFourcc = 0;             // what the unpack kernel reads: the converted rows' format
    int32_t bytesPerPixel = 0;             // of the converted rows; 0 without conversion
};

// The preparation of a source format at a chroma format (2 = 4:2:2, 3 = 4:4:4). The SSE4.1
// twins are chosen unless setProResScalarOnly.
SourceConversion selectSourceConversion(uint32_t sourceFourcc, int32_t chromaFormat);

// Bytes of one converted line of a picture `width` pixels wide: whole pixel pairs, rounded up
// to a multiple of 16.
int32_t sourceConversionPitch(const SourceConversion& conversion, int32_t width);
