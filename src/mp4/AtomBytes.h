#pragma once
// Builds atoms in memory, big-endian as the file stores them: open an atom, put its fields and
// children, close it, and its size field is filled in.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace mp4 {

class AtomBytes {
public:
    // Opens an atom with a 32-bit size; returns where it starts, for close().
    size_t open(uint32_t type)
    {
        const size_t start = m_bytes.size();
        put32(0);
        put32(type);
        return start;
    }
    // False when the atom grew past what a 32-bit size holds.
    bool close(size_t start)
    {
        const uint64_t size = m_bytes.size() - start;
        if (size > UINT32_MAX)
            return false;
        for (int i = 0; i < 4; ++i)
            m_bytes[start + size_t(i)] = uint8_t(size >> (24 - 8 * i));
        return true;
    }
    void put8(uint8_t value) { m_bytes.push_back(value); }
    void put32(uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_bytes.push_back(uint8_t(value >> shift));
    }
    void put64(uint64_t value)
    {
        put32(uint32_t(value >> 32));
        put32(uint32_t(value));
    }
    void put(std::span<const uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    // Overwrites bytes already put, from `at` on.
    void patch(size_t at, std::span<const uint8_t> bytes) { std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + at); }

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    size_t size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace mp4
