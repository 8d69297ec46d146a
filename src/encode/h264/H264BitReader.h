#pragma once
// Reads the payload of an H.264 NAL unit bit by bit, most significant bit first, with the
// emulation-prevention bytes (the 0x03 after two zero bytes) taken out as the bytes are loaded,
// so that no copy of the unit is made. The bytes belong to the caller; reading past their end
// yields zero bits, and overran() tells that it happened.

#include <cstdint>

class H264BitReader {
public:
    H264BitReader(const uint8_t* data, uint32_t size);

    // The next n bits (1 to 24), without and with consuming them.
    uint32_t peek(int n) const { return m_bits >> (32 - n); }
    // The whole bit buffer, not consumed: the next four bytes when bitsBuffered() is 32.
    uint32_t window() const { return m_bits; }
    uint32_t read(int n);
    void skip(int n);
    // The whole bit buffer; the buffer is then emptied and refilled.
    uint32_t takeWord();
    // Drops the bits in the buffer so that reading goes on at the next unread byte.
    void realign();

    // Every byte loaded and less than one bit left.
    bool atEnd() const { return m_position >= m_size && m_count < 1; }
    // More bits were read than the data held.
    bool overran() const { return m_count < 0 || m_failed; }
    // Valid bits in the buffer (at most 32).
    int bitsBuffered() const { return m_count; }
    // The position of the next unread whole byte.
    int32_t bytePosition() const { return int32_t(m_position) - m_count / 8; }

    // Exp-Golomb codes ue(v) and se(v). A code whose leading zeros run past 31 bits or past the
    // data gives kBadCode (and se(v) 0) with overran() true.
    static constexpr uint32_t kBadCode = 0xFFFFFFFF;
    uint32_t readUe();
    int32_t readSe();

private:
    void fill();

    const uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_bits = 0;
    uint32_t m_position = 0;
    int32_t m_count = 0;
    bool m_lastZero = false;
    bool m_lastTwoZero = false;
    bool m_failed = false; // an Exp-Golomb code that never ended
};
