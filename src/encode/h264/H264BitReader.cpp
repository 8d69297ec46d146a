#include "encode/h264/H264BitReader.h"

H264BitReader::H264BitReader(const uint8_t* data, uint32_t size) : m_data(data), m_size(data ? size : 0)
{
    fill();
}

void H264BitReader::fill()
{
    while (m_count <= 24 && m_position < m_size) {
        const uint8_t byte = m_data[m_position++];
        if (byte == 0x03 && m_lastTwoZero) {
            m_lastZero = m_lastTwoZero = false;
            continue;
        }
        m_lastTwoZero = byte == 0 && m_lastZero;
        m_lastZero = byte == 0;
        // m_count may be negative only once the bytes have run out, so the shift is 0 to 24 here.
        m_bits |= uint32_t(byte) << (24 - m_count);
        m_count += 8;
    }
}

uint32_t H264BitReader::read(int n)
{
    const uint32_t value = peek(n);
    m_bits <<= n;
    m_count -= n;
    fill();
    return value;
}

void H264BitReader::skip(int n)
{
    for (; n > 24; n -= 24)
        read(24);
    if (n > 0)
        read(n);
}

uint32_t H264BitReader::takeWord()
{
    const uint32_t word = m_bits;
    m_bits = 0;
    m_count = 0;
    fill();
    return word;
}

void H264BitReader::realign()
{
    m_bits = 0;
    m_count = 0;
    fill();
}

uint32_t H264BitReader::readUe()
{
    int zeros = 0;
    while (read(1) == 0) {
        if (++zeros > 31 || overran()) {
            m_failed = true;
            return kBadCode;
        }
    }
    if (zeros == 0)
        return 0;
    uint32_t suffix = 0;
    int left = zeros;
    if (left > 16) {
        suffix = read(16);
        left -= 16;
    }
    suffix = (suffix << left) | read(left);
    return overran() ? kBadCode : (uint32_t(1) << zeros) - 1 + suffix;
}

int32_t H264BitReader::readSe()
{
    const uint32_t code = readUe();
    if (code == kBadCode)
        return 0;
    return code % 2 == 1 ? int32_t((code + 1) / 2) : -int32_t(code / 2);
}
