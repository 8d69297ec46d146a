#pragma once
// The bit reader of the MPEG-2 decoder: a 64-bit buffer that holds the next bits most-significant
// first, refilled whole bytes at a time (eight in one load while that many remain) whenever 32
// or fewer bits are valid, so that any read of up to 32 bits finds them there. Past the end of
// the data it yields zero bits and the valid count goes to zero or below; nothing outside
// [data, data + length) is ever read.

#include <cstdint>

constexpr uint32_t kMpeg2NoStartCode = 0xFFFFFFFFu;

struct Mpeg2BitReader {
    const uint8_t* data;
    uint32_t length;
    uint64_t buffer;
    uint32_t position; // bytes taken into the buffer
    int32_t valid;     // valid bits in the buffer

    void attach(const uint8_t* bytes, uint32_t size)
    {
        data = bytes;
        length = bytes ? size : 0;
        buffer = 0;
        position = 0;
        valid = 0;
        refill();
    }

    void refill()
    {
        if (length - position >= 8 && valid >= 0) {
            uint64_t word;
            __builtin_memcpy(&word, data + position, 8);
            word = __builtin_bswap64(word);
            // Whole bytes are counted in; the leading bits of the byte that fits only partly go in
            // too, below the valid ones, where the next refill puts the same bits again.
            buffer |= word >> valid;
            position += uint32_t(63 - valid) >> 3;
            valid |= 56;
            return;
        }
        while (valid <= 56 && position < length) {
            buffer |= uint64_t(data[position++]) << (56 - valid);
            valid += 8;
        }
    }

    // n from 1 to 32.
    uint32_t showBits(int n) const { return uint32_t(buffer >> (64 - n)); }

    // n from 0 to 32: a shift that needs no guard against the whole width, which keeps it off
    // the chain of dependent reads that variable-length decoding is.
    void skipBits(int n)
    {
        buffer <<= n;
        valid -= n;
        if (valid <= 32)
            refill();
    }

    // n from 1 to 32.
    uint32_t getBits(int n)
    {
        const uint32_t v = showBits(n);
        skipBits(n);
        return v;
    }

    bool getBit() { return getBits(1) != 0; }

    bool atEnd() const { return position >= length && valid <= 0; }

    // Byte offset of the next unread bit's byte (exact at byte boundaries).
    uint32_t bytePosition() const { return position - uint32_t(valid > 0 ? valid / 8 : 0); }

    void seekBit(uint64_t bit)
    {
        const uint64_t byte = bit / 8;
        position = byte < length ? uint32_t(byte) : length;
        buffer = 0;
        valid = 0;
        refill();
        if (byte < length)
            skipBits(int(bit % 8));
        else
            valid = -int32_t(bit - uint64_t(length) * 8);
    }

    // Skips to the next byte boundary and on to the next 00 00 01 prefix; the 32-bit start code
    // is then at the top of the buffer (not consumed). kMpeg2NoStartCode when there is none: the
    // reader is then at the end of the data.
    uint32_t findNextStartCode();

    // Finds the next start code and consumes it.
    uint32_t nextStartCode()
    {
        const uint32_t code = findNextStartCode();
        if (code != kMpeg2NoStartCode)
            skipBits(32);
        return code;
    }
};
