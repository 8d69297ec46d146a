/*
 * Keeps unread bytes contiguous between m_read and m_fill, so take() needs a single copy; append()
 * compacts only when the tail runs out, and the mutex covers each call.
 */
#include "input/AnalogAudioRing.h"

#include <cstring>

void AnalogAudioRing::append(const uint8_t* data, uint32_t bytes)
{
    std::lock_guard lock(m_mutex);
    if (bytes >= kCapacity) {
        std::memcpy(m_bytes.data(), data + (bytes - kCapacity), kCapacity);
        m_read = 0;
        m_fill = kCapacity;
        return;
    }
    if (m_fill + bytes > kCapacity) {
        // With m_fill 30000, m_read 10000 and 16000 new bytes, the room is 12768, so the oldest
        // 3232 are skipped and the ring ends exactly full.
        const uint32_t roomBefore = kCapacity - (m_fill - m_read);
        if (roomBefore < bytes)
            m_read += bytes - roomBefore;
        std::memmove(m_bytes.data(), m_bytes.data() + m_read, m_fill - m_read);
        m_fill -= m_read;
        m_read = 0;
    }
    std::memcpy(m_bytes.data() + m_fill, data, bytes);
    m_fill += bytes;
}

bool AnalogAudioRing::take(uint8_t* destination, uint32_t bytes)
{
    std::lock_guard lock(m_mutex);
    if (m_fill - m_read < bytes)
        return false;
    std::memcpy(destination, m_bytes.data() + m_read, bytes);
    m_read += bytes;
    return true;
}

void AnalogAudioRing::clear()
{
    std::lock_guard lock(m_mutex);
    m_fill = m_read = 0;
}

uint32_t AnalogAudioRing::unread()
{
    std::lock_guard lock(m_mutex);
    return m_fill - m_read;
}
