#include "encode/ByteStreamFifo.h"

#include <algorithm>
#include <cstring>

ByteStreamFifo::ByteStreamFifo(size_t capacity, size_t chunkSize) : m_ring(capacity), m_chunkSize(chunkSize) {}

bool ByteStreamFifo::write(const uint8_t* data, size_t size)
{
    if (size > m_ring.size() - m_size)
        return false;
    size_t tail = (m_head + m_size) % m_ring.size();
    size_t left = size;
    while (left > 0) {
        const size_t part = std::min(left, m_ring.size() - tail);
        std::memcpy(m_ring.data() + tail, data, part);
        data += part;
        left -= part;
        tail = (tail + part) % m_ring.size();
    }
    m_size += size;
    return true;
}

size_t ByteStreamFifo::read(uint8_t* destination, size_t size)
{
    const size_t total = std::min(size, m_size);
    size_t left = total;
    while (left > 0) {
        const size_t part = std::min(left, m_ring.size() - m_head);
        std::memcpy(destination, m_ring.data() + m_head, part);
        destination += part;
        left -= part;
        m_head = (m_head + part) % m_ring.size();
    }
    m_size -= total;
    return total;
}
