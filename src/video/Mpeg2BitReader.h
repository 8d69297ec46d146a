#pragma once
// The bit reader of the MPEG-2 decoder (and of the software DV decoders): a 32-bit buffer that
// holds the next bits most-significant first, refilled byte by byte while 24 or fewer bits are
// valid. Past the end of the data it yields zero bits and the valid count goes to zero or below;
// nothing outside [data, data + length) is ever read.

#include <cstdint>

constexpr uint32_t kMpeg2NoStartCode = 0xFFFFFFFFu;

struct Mpeg2BitReader {
    const uint8_t* data;
    uint32_t length;
    uint32_t buffer;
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
        while (valid <= 24 && position < length) {
            buffer |= uint32_t(data[position++]) << (24 - valid);
            valid += 8;
        }
    }

    // n from 1 to 32 (32 only when the buffer holds 32 valid bits).
    uint32_t showBits(int n) const { return uint32_t(uint64_t(buffer) >> (32 - n)); }

    void skipBits(int n)
    {
        buffer = n >= 32 ? 0 : buffer << n;
        valid -= n;
        refill();
    }

    // n from 1 to 24.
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

    // Puts back the n bits just read: above the valid bits when they fit, else by reading again
    // from the bit where they began.
    void unget(uint32_t value, int n)
    {
        if (n + valid <= 32 && valid >= 0) {
            buffer = (buffer >> n) | (n >= 32 ? 0 : value << (32 - n));
            valid += n;
            return;
        }
        const int64_t bit = int64_t(position) * 8 - valid - n;
        seekBit(bit < 0 ? 0 : uint64_t(bit));
    }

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
