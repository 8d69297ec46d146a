#include "filter/TessarayAudioStats.h"

#include <algorithm>

TessarayAudioStats::TessarayAudioStats(QObject* parent)
    : QObject(parent)
{
}

void TessarayAudioStats::reset()
{
    {
        std::lock_guard hold(m_lock);
        m_levels = Levels{};
    }
    emit dataChanged();
}

void TessarayAudioStats::update(const uint8_t* samples, uint32_t sampleCount, uint32_t channels,
                                uint32_t bytesPerSample)
{
    Levels measured;
    computeAudioLevels(samples, sampleCount, bytesPerSample, channels, measured.peak.data(), measured.rms.data());
    {
        std::lock_guard hold(m_lock);
        measured.channels = std::min(channels, kMaxLevelChannels);
        measured.updates = m_levels.updates + 1;
        for (size_t c = 0; c < kMaxLevelChannels; ++c)
            measured.heldPeak[c] = std::max(m_levels.heldPeak[c], measured.peak[c]);
        m_levels = measured;
    }
    emit dataChanged();
}

TessarayAudioStats::Levels TessarayAudioStats::levels() const
{
    std::lock_guard hold(m_lock);
    return m_levels;
}
