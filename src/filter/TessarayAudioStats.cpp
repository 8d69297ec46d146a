#include "filter/TessarayAudioStats.h"

#include <algorithm>
#include <cmath>

namespace {

float storedGain(float gain) { return std::fabs(gain) < TessarayAudioStats::kMinGain ? 0.0f : gain; }

} // namespace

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

float TessarayAudioStats::shownLevel(const std::array<float, kMaxLevelChannels> Levels::*level, size_t channel) const
{
    if (channel >= kMaxLevelChannels)
        return 0.0f;
    std::lock_guard hold(m_lock);
    return m_controls.muted[channel] ? 0.0f : (m_levels.*level)[channel];
}

float TessarayAudioStats::peak(size_t channel) const { return shownLevel(&Levels::peak, channel); }

float TessarayAudioStats::rms(size_t channel) const { return shownLevel(&Levels::rms, channel); }

float TessarayAudioStats::heldPeak(size_t channel) const { return shownLevel(&Levels::heldPeak, channel); }

uint32_t TessarayAudioStats::channelCount() const
{
    std::lock_guard hold(m_lock);
    return m_levels.channels;
}

float TessarayAudioStats::gain(size_t channel) const
{
    if (channel >= kMaxLevelChannels)
        return 0.0f;
    std::lock_guard hold(m_lock);
    return m_controls.gain[channel];
}

void TessarayAudioStats::setGain(size_t channel, float gain)
{
    if (channel >= kMaxLevelChannels)
        return;
    {
        std::lock_guard hold(m_lock);
        m_controls.gain[channel] = storedGain(gain);
    }
    emit dataChanged();
}

float TessarayAudioStats::masterGain() const
{
    std::lock_guard hold(m_lock);
    return m_controls.masterGain;
}

void TessarayAudioStats::setMasterGain(float gain)
{
    {
        std::lock_guard hold(m_lock);
        m_controls.masterGain = storedGain(gain);
    }
    emit dataChanged();
}

bool TessarayAudioStats::isMuted(size_t channel) const
{
    if (channel >= kMaxLevelChannels)
        return false;
    std::lock_guard hold(m_lock);
    return m_controls.muted[channel];
}

void TessarayAudioStats::setMuted(size_t channel, bool muted)
{
    if (channel >= kMaxLevelChannels)
        return;
    {
        std::lock_guard hold(m_lock);
        m_controls.muted[channel] = muted;
    }
    emit dataChanged();
}

void TessarayAudioStats::clearGains()
{
    {
        std::lock_guard hold(m_lock);
        m_controls.gain.fill(0.0f);
        m_controls.masterGain = 0.0f;
    }
    emit dataChanged();
}

bool TessarayAudioStats::gainsActive() const
{
    std::lock_guard hold(m_lock);
    const auto notUnity = [](float gain) { return std::fabs(gain) >= kMinGain; };
    return notUnity(m_controls.masterGain) || std::any_of(m_controls.gain.begin(), m_controls.gain.end(), notUnity) ||
           std::any_of(m_controls.muted.begin(), m_controls.muted.end(), [](bool muted) { return muted; });
}
