#include "filter/TessarayAudioStats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

float storedGain(float gain) { return std::fabs(gain) < TessarayAudioStats::kMinGain ? 0.0f : gain; }

// Below this a gain silences its channel.
constexpr float kSilencingGain = -0.69f;

// Little-endian signed samples of 2, 3 or 4 bytes.
int64_t readSample(const uint8_t* at, uint32_t bytes)
{
    uint32_t value = 0;
    for (uint32_t n = 0; n < bytes; ++n)
        value |= uint32_t(at[n]) << (8 * n);
    const uint32_t shift = 32 - 8 * bytes;
    return int64_t(int32_t(value << shift) >> shift);
}

// Converted toward zero and clamped to the sample's range.
void writeSample(uint8_t* at, uint32_t bytes, double sample)
{
    const double largest = double((int64_t(1) << (8 * bytes - 1)) - 1);
    const uint32_t value = uint32_t(int32_t(std::clamp(std::trunc(sample), -largest - 1, largest)));
    for (uint32_t n = 0; n < bytes; ++n)
        at[n] = uint8_t(value >> (8 * n));
}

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

void TessarayAudioStats::update(uint8_t* samples, uint32_t sampleCount, uint32_t channels, uint32_t bytesPerSample)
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
    applyGains(samples, sampleCount, channels, bytesPerSample);
}

void TessarayAudioStats::applyGains(uint8_t* samples, uint32_t sampleCount, uint32_t channels,
                                    uint32_t bytesPerSample) const
{
    if (!samples || bytesPerSample < 2 || bytesPerSample > 4 || !gainsActive())
        return;
    std::array<double, kMaxLevelChannels> factor{};
    {
        std::lock_guard hold(m_lock);
        for (size_t c = 0; c < kMaxLevelChannels; ++c) {
            const float gain = m_controls.gain[c];
            const float master = m_controls.masterGain;
            const bool heard = !m_controls.muted[c] && gain >= kSilencingGain && master >= kSilencingGain;
            factor[c] = heard ? std::pow(10.0, 4.0 * (double(gain) + double(master))) : 0.0;
        }
    }
    const uint32_t used = std::min(channels, kMaxLevelChannels);
    for (uint32_t s = 0; s < sampleCount; ++s) {
        uint8_t* frame = samples + size_t(s) * channels * bytesPerSample;
        for (uint32_t c = 0; c < used; ++c) {
            uint8_t* at = frame + size_t(c) * bytesPerSample;
            writeSample(at, bytesPerSample, double(readSample(at, bytesPerSample)) * factor[c]);
        }
    }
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
