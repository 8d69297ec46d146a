#pragma once
// The in-memory byte stream a codec engine writes its coded output into and an encoder reads it
// back from, in whole chunks. It is bounded: a write that would not fit is refused whole, so a
// stalled reader shows up as a failed picture instead of growing memory.

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteStreamFifo {
public:
    ByteStreamFifo(size_t capacity, size_t chunkSize);

    // False, with nothing written, when the bytes do not fit.
    bool write(const uint8_t* data, size_t size);
    size_t available() const { return m_size; }
    size_t chunkSize() const { return m_chunkSize; }
    // Copies up to `size` of the oldest bytes out and drops them; returns how many.
    size_t read(uint8_t* destination, size_t size);

private:
    std::vector<uint8_t> m_ring;
    size_t m_chunkSize;
    size_t m_head = 0; // oldest byte
    size_t m_size = 0;
};
