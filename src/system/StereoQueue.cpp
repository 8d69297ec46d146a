#include "system/StereoQueue.h"

#include <algorithm>

void StereoQueue::add(const int16_t* samples, uint32_t frames)
{
    if (!samples || frames == 0)
        return;
    std::lock_guard hold(m_lock);
    if (m_samples.size() / 2 >= kMaxFrames)
        m_samples.clear();
    m_samples.insert(m_samples.end(), samples, samples + size_t(frames) * 2);
}

void StereoQueue::fill(int16_t* output, unsigned long frames, int channels)
{
    if (!output || channels <= 0)
        return;
    std::fill(output, output + frames * unsigned(channels), int16_t(0));
    if (channels < 2)
        return;
    std::lock_guard hold(m_lock);
    const size_t played = std::min<size_t>(frames, m_samples.size() / 2);
    for (size_t frame = 0; frame < played; ++frame) {
        output[frame * unsigned(channels)] = m_samples[frame * 2];
        output[frame * unsigned(channels) + 1] = m_samples[frame * 2 + 1];
    }
    m_samples.erase(m_samples.begin(), m_samples.begin() + std::ptrdiff_t(played * 2));
}

void StereoQueue::clear()
{
    std::lock_guard hold(m_lock);
    m_samples.clear();
}

size_t StereoQueue::queuedFrames() const
{
    std::lock_guard hold(m_lock);
    return m_samples.size() / 2;
}
