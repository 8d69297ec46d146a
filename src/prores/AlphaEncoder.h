#pragma once
// Coding of a slice's alpha channel (SMPTE RDD 36): the samples of the slice's rectangle, row by
// row, as value changes each followed by a run of repeats; 8-bit alpha (type 1) or 16-bit alpha
// (type 2). Each encoder reads one kind of source pixel.

#include <cstdint>

// What one slice's alpha is coded from. The coded rectangle is codedWidth x codedRows samples;
// samples right of visibleWidth or below visibleRows repeat the last visible column or row, so
// that a slice reaching past the picture reads nothing outside the source.
struct AlphaSource {
    const uint8_t* pixels = nullptr; // the slice's first pixel
    int32_t pitch = 0;
    int32_t visibleWidth = 0;        // at least 1
    int32_t visibleRows = 0;         // at least 1
    int32_t codedWidth = 0;
    int32_t codedRows = 0;
    int32_t alphaPosition = 0;       // index of the alpha element within a pixel
};

// Codes the slice into output (capacity bytes, used in whole 32-bit words; when room runs out
// the coding stops) and returns the bytes written. *opaque is 1 when every sample was at the
// maximum (255 or 65535), else 0.
using ProResAlphaEncoder = int32_t (*)(const AlphaSource& source, uint8_t* output, int32_t capacity,
                                       uint8_t* opaque);

struct AlphaEncoderChoice {
    ProResAlphaEncoder encode = nullptr; // null: the source has no alpha
    int32_t alphaChannelType = 0;        // 1 8-bit, 2 16-bit
    int32_t alphaPosition = 0;
    int32_t bytesPerMacroblock = 0;      // coded room one macroblock may need (worst case below it)
};

// The encoder of a source pixel format: 32 (ARGB), "r408", "y408", "v408" (8-bit alpha),
// "y416", "b64a", "r4fl" (16-bit alpha); none for any other format.
AlphaEncoderChoice selectAlphaEncoder(uint32_t sourceFormat);
