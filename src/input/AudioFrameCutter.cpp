#include "input/AudioFrameCutter.h"

#include <algorithm>
#include <cstring>

AudioFrameCutter::AudioFrameCutter(uint32_t capacity) : m_carry(capacity) {}

void AudioFrameCutter::cut(uint32_t frameNumber, const uint8_t* pcm, uint32_t decoded, uint32_t frameBytes,
                           uint8_t* out, uint32_t expected)
{
    uint32_t filled = 0;
    if (m_carried > 0 && m_carryFrame + 1 == int64_t(frameNumber)) {
        // Far more surplus than a frame holds only comes from decoded counts far above the
        // cadence; the part that does not fit is dropped rather than written past the frame.
        filled = std::min(m_carried, expected);
        std::memcpy(out, m_carry.data(), size_t(filled) * frameBytes);
    }
    m_carried = 0;
    m_carryFrame = -1;

    const uint32_t room = expected - filled;
    const uint32_t copied = std::min(decoded, room);
    std::memcpy(out + size_t(filled) * frameBytes, pcm, size_t(copied) * frameBytes);
    for (uint32_t i = copied; i < room && copied > 0; ++i)
        std::memcpy(out + size_t(filled + i) * frameBytes, pcm + size_t(copied - 1) * frameBytes, frameBytes);

    if (decoded > room && frameBytes > 0) {
        m_carried = std::min(decoded - room, uint32_t(m_carry.size() / frameBytes));
        std::memcpy(m_carry.data(), pcm + size_t(room) * frameBytes, size_t(m_carried) * frameBytes);
        m_carryFrame = frameNumber;
    }
}

void AudioFrameCutter::reset()
{
    m_carried = 0;
    m_carryFrame = -1;
}
