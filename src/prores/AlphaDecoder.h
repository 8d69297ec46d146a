#pragma once
// Decoding of the alpha channel a slice may carry after its colour data (SMPTE RDD 36): a
// sequence of value changes, each followed by a run of repeats, coded losslessly as 8-bit or
// 16-bit values. A decoder fills the slice's rectangle of a full-resolution alpha plane in the
// element the destination format wants (byte, video-range byte, 16-bit word or float).

#include <cstdint>

// The next bits of a slice's alpha data, most significant first; past the end of the data only
// zero bits come, and are counted.
struct ProResAlphaBitReader {
    uint64_t cache = 0;         // next bits at the top
    int32_t bits = 0;           // valid bits in the cache (data or the zeros past the end)
    int32_t zeros = 0;          // zero bits fed past the end of the data so far
    const uint8_t* position = nullptr;
    const uint8_t* end = nullptr;
};

void initAlphaBitReader(ProResAlphaBitReader& reader, const uint8_t* data, int32_t size);

// Fills width x rows elements of the plane at dst (rows pitch bytes apart). Runs continue
// across row ends; a run that passes the last element is cut there, and data that ends early
// decodes as zero bits: the whole rectangle is always written and nothing outside it. False
// when the data is damaged so: a run passed the last element or bits past the data were read.
using ProResAlphaDecoder = bool (*)(ProResAlphaBitReader& reader, uint8_t* dst, int32_t pitch, int32_t width,
                                    int32_t rows);

// The element of the alpha plane a destination format takes.
enum class AlphaElement : uint8_t {
    None,        // the format has no alpha
    Byte,        // 0 .. 255: 32, "BGRA", "r408", "y408"
    VideoByte,   // 16 .. 235: "v408"
    Word,        // 0 .. 65535, native 16-bit: "b64a", "y416"
    Float,       // 0.0 .. 1.0: "r4fl"
};

AlphaElement proResAlphaElement(uint32_t format);
int32_t proResAlphaElementBytes(AlphaElement element);

// The decoder of coded alpha type 1 (8-bit) or 2 (16-bit) into the element; null for any other
// type or AlphaElement::None.
ProResAlphaDecoder selectAlphaDecoder(int32_t alphaChannelType, AlphaElement element);
