/*
 * Decodes run-length coded alpha differences into a rectangle of bytes, words or floats. A caller
 * turns its pixel format into an element with proResAlphaElement, gets the matching decoder from
 * selectAlphaDecoder and sets up the bit reader with initAlphaBitReader before decoding. The
 * decoder draws its bits through readBits, which has refill top up a 64-bit cache. Past the end of
 * the data the reader supplies zeros and counts them, so short input still comes to an end and the
 * decoder can tell that a value was not in the data.
 */
#include "prores/AlphaDecoder.h"

#include "prores/ProResFourcc.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

void refill(ProResAlphaBitReader& reader)
{
    // Unread bits sit at the top of the cache, and bytes are added below them while a whole one
    // fits, so at least 57 bits are ready afterwards. bits - zeros is the number of data bits
    // left, negative once reading has passed the end.
    while (reader.bits <= 56) {
        if (reader.position >= reader.end) {
            // The cache below its valid bits is zero already: those are the zeros past the end.
            reader.zeros += 64 - reader.bits;
            reader.bits = 64;
            return;
        }
        reader.cache |= uint64_t(*reader.position++) << (56 - reader.bits);
        reader.bits += 8;
    }
}

// n is 1 to 17.
uint32_t readBits(ProResAlphaBitReader& reader, int n)
{
    refill(reader);
    // n must not be 0, as shifting a 64-bit value by 64 is undefined.
    const uint32_t value = uint32_t(reader.cache >> (64 - n));
    reader.cache <<= n;
    reader.bits -= n;
    return value;
}

std::array<uint8_t, 256> videoRangeTable()
{
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = uint8_t(16 + int(std::floor(v * 219.0 / 255.0 + 0.5)));
    return table;
}

const std::array<uint8_t, 256> kVideoRange = videoRangeTable();

// Conversions of a decoded value to the plane's element.
struct Byte8 {
    using T = uint8_t;
    static T map(uint32_t v) { return T(v); }
};
struct Byte16 {
    using T = uint8_t;
    // Scales 0..65535 to 0..255 with rounding: 65281 is 255/65535 in units of 1/2^24, and 8388608
    // is one half. 32768 gives 128, and 65535 gives 255 with the sum still inside 32 bits.
    static T map(uint32_t v) { return T((v * 65281u + 8388608u) >> 24); }
};
struct Video8 {
    using T = uint8_t;
    static T map(uint32_t v) { return kVideoRange[v]; }
};
struct Video16 {
    using T = uint8_t;
    static T map(uint32_t v) { return T(((v * 56065u + 8388608u) >> 24) + 16); }
};
struct Word8 {
    using T = uint16_t;
    // Multiplying by 257 repeats the byte in both halves, so 0x80 becomes 0x8080 and 255 becomes
    // 65535.
    static T map(uint32_t v) { return T(v * 257u); }
};
struct Word16 {
    using T = uint16_t;
    static T map(uint32_t v) { return T(v); }
};
struct Float8 {
    using T = float;
    static T map(uint32_t v) { return float(v) / 255.0f; }
};
struct Float16 {
    using T = float;
    static T map(uint32_t v) { return float(v) / 65535.0f; }
};

template <int Bits, class Map>
bool decodeAlpha(ProResAlphaBitReader& reader, uint8_t* dst, int32_t pitch, int32_t width, int32_t rows)
{
    using T = typename Map::T;
    constexpr uint32_t kMask = (1u << Bits) - 1;
    constexpr int kShortField = Bits == 8 ? 4 : 7;
    // An empty rectangle has to return before the loop, which writes an element before it tests
    // for the end.
    if (width <= 0 || rows <= 0)
        return true;
    // Each value is coded as a step from the one before it; the first step starts from the largest
    // value.
    uint32_t previous = kMask;
    int32_t x = 0, y = 0;
    uint8_t* line = dst;
    for (;;) {
        int32_t step;
        if (readBits(reader, 1)) {
            step = int32_t(readBits(reader, Bits));
        } else {
            const uint32_t field = readBits(reader, kShortField);
            // The low bit is the sign and the rest is the size less one: field 5 gives 2 + 1 = 3,
            // then -3, so an 8-bit 255 becomes 252.
            step = int32_t(field >> 1) + 1;
            if (field & 1)
                step = -step;
        }
        previous = (previous + uint32_t(step)) & kMask;
        // Encoders may leave out the run after the value that ends the rectangle: its field
        // then reads as the zeros past the data, no repeats.
        const bool valueInData = reader.bits >= reader.zeros;
        int32_t repeats = 0;
        if (!readBits(reader, 1)) {
            // A 4-bit count of 0 means that the count follows in 11 bits, up to 2047; a 0 there
            // means no repeats.
            repeats = int32_t(readBits(reader, 4));
            if (repeats == 0)
                repeats = int32_t(readBits(reader, 11));
        }
        const T value = Map::map(previous);
        for (int32_t n = 0; n <= repeats; ++n) {
            std::memcpy(line + size_t(x) * sizeof(T), &value, sizeof(T));
            if (++x == width) {
                x = 0;
                line += pitch;
                // Success needs the last value to come from the data and its run to end exactly
                // here. With one element left, a run of 2 repeats stops after that element and
                // returns false.
                if (++y == rows)
                    return valueInData && n == repeats;
            }
        }
    }
}

} // namespace

void initAlphaBitReader(ProResAlphaBitReader& reader, const uint8_t* data, int32_t size)
{
    reader.cache = 0;
    reader.bits = 0;
    reader.zeros = 0;
    reader.position = data;
    // A negative size counts as empty. The data is not copied, so it must stay valid while the
    // reader is in use.
    reader.end = data + (size > 0 ? size : 0);
}

AlphaElement proResAlphaElement(uint32_t format)
{
    using namespace ProResPixelFormat;
    switch (format) {
    case kArgb: case kBgra: case kR408: case kY408:
        return AlphaElement::Byte;
    case kV408:
        return AlphaElement::VideoByte;
    case kB64a: case kY416:
        return AlphaElement::Word;
    case kR4fl:
        return AlphaElement::Float;
    default:
        return AlphaElement::None;
    }
}

int32_t proResAlphaElementBytes(AlphaElement element)
{
    switch (element) {
    case AlphaElement::Byte: case AlphaElement::VideoByte:
        return 1;
    case AlphaElement::Word:
        return 2;
    case AlphaElement::Float:
        return 4;
    default:
        return 0;
    }
}

ProResAlphaDecoder selectAlphaDecoder(int32_t alphaChannelType, AlphaElement element)
{
    // Type 1 selects the 8-bit decoders and type 2 the 16-bit ones. Any other type, or the element
    // None, gives null, so a caller must test the result before calling it.
    if (alphaChannelType != 1 && alphaChannelType != 2)
        return nullptr;
    const bool eight = alphaChannelType == 1;
    switch (element) {
    case AlphaElement::Byte:
        return eight ? &decodeAlpha<8, Byte8> : &decodeAlpha<16, Byte16>;
    case AlphaElement::VideoByte:
        return eight ? &decodeAlpha<8, Video8> : &decodeAlpha<16, Video16>;
    case AlphaElement::Word:
        return eight ? &decodeAlpha<8, Word8> : &decodeAlpha<16, Word16>;
    case AlphaElement::Float:
        return eight ? &decodeAlpha<8, Float8> : &decodeAlpha<16, Float16>;
    default:
        return nullptr;
    }
}
