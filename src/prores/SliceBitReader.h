#pragma once
// The bit reader of the slice decoder. It never reads outside its data: past the end it feeds
// zero bits, and counts them, so that the entropy decoder can tell the zero padding that ends a
// component from a codeword that runs past the data. After refillBits the
// window holds at least 56 bits (data or those zeros), the next bit at the top; a reader
// refills before each codeword, so the codeword (at most 32 bits) and a sign bit are there.

#include <cstdint>
#include <cstring>

struct SliceBitReader {
    uint64_t window = 0;        // next bits at the top
    int32_t bits = 0;           // bits of the window that are data or feed zeros
    int32_t zeros = 0;          // zero bits fed past the end of the data so far
    const uint8_t* position = nullptr;
    const uint8_t* end = nullptr;
};

// Loads bytes below the bits in the window until it holds at least 56. Away from the end of
// the data this is a single load, without a branch on the bit count.
inline void refillBits(SliceBitReader& reader)
{
    if (reader.end - reader.position >= 8) {
        uint64_t next;
        std::memcpy(&next, reader.position, 8);
        // Bits of a byte only partly counted are loaded again, to the same place, next time.
        reader.window |= __builtin_bswap64(next) >> reader.bits;
        const int32_t bytes = (63 - reader.bits) >> 3;
        reader.position += bytes;
        reader.bits += bytes * 8;
        return;
    }
    while (reader.bits <= 56) {
        uint64_t byte = 0;
        if (reader.position < reader.end)
            byte = *reader.position++;
        else
            reader.zeros += 8;
        reader.window |= byte << (56 - reader.bits);
        reader.bits += 8;
    }
}

// The bits of the data not yet consumed; negative once bits past its end have been consumed.
// The fed zeros are the last bits loaded, so they are those of the window's bits counted last.
inline int32_t dataBitsLeft(const SliceBitReader& reader) { return reader.bits - reader.zeros; }

inline void initBitReader(SliceBitReader& reader, const uint8_t* data, int32_t length)
{
    reader.window = 0;
    reader.bits = 0;
    reader.zeros = 0;
    reader.position = data;
    reader.end = data + (length > 0 ? length : 0);
    refillBits(reader);
}

// The next 32 bits, not consumed.
inline uint32_t peekBits(const SliceBitReader& reader) { return uint32_t(reader.window >> 32); }

// Consumes n bits (0 to 32) of those the last refill made sure of.
inline void skipBits(SliceBitReader& reader, int32_t n)
{
    reader.window <<= n;
    reader.bits -= n;
}

// Reads n bits (1 to 32), the first one most significant.
inline uint32_t readBits(SliceBitReader& reader, int32_t n)
{
    refillBits(reader);
    const uint32_t value = uint32_t(reader.window >> (64 - n));
    skipBits(reader, n);
    return value;
}
