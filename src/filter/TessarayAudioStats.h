#pragma once
// The level store that the interface's audio meters read: per channel (up to 32) the peak and
// RMS of the last buffer measured, the peak held since the last reset, and how many buffers
// were measured; and the operator's controls of the same channels: a gain per channel, a
// master gain (both 0 for unity) and a mute per channel, under which the channel's levels read
// 0. The filter thread writes the levels and the interface reads them and sets the controls,
// under the store's own lock; every change is announced with dataChanged().

#include "filter/AudioLevels.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <mutex>

class TessarayAudioStats : public QObject {
    Q_OBJECT

public:
    struct Levels {
        std::array<float, kMaxLevelChannels> peak{};
        std::array<float, kMaxLevelChannels> rms{};
        std::array<float, kMaxLevelChannels> heldPeak{};
        uint32_t channels = 0;
        uint64_t updates = 0;
    };

    explicit TessarayAudioStats(QObject* parent = nullptr);

    // Zeroes every level and counter.
    void reset();
    // Measures an interleaved buffer of 16- or 24-bit samples, then applies the gains and mutes
    // to it in place (when gainsActive()): what follows the measuring, the headphones, hears
    // them. A channel's factor is 10^(4 x (gain + master gain)); a muted channel, and one whose
    // gain or the master gain is below -0.69, is silenced. Samples of 2, 3 or 4 bytes.
    void update(uint8_t* samples, uint32_t sampleCount, uint32_t channels, uint32_t bytesPerSample);
    Levels levels() const;

    // The channel's levels; 0 while it is muted or for a channel outside 0..31.
    float peak(size_t channel) const;
    float rms(size_t channel) const;
    float heldPeak(size_t channel) const;
    // How many channels the latest audio had.
    uint32_t channelCount() const;

    // A gain whose magnitude is below kMinGain is stored as 0. A channel outside 0..31 is ignored.
    static constexpr float kMinGain = 0.03f;
    float gain(size_t channel) const;
    void setGain(size_t channel, float gain);
    float masterGain() const;
    void setMasterGain(float gain);
    bool isMuted(size_t channel) const;
    void setMuted(size_t channel, bool muted);
    // The master gain and every channel gain back to 0; mutes stay.
    void clearGains();
    // True when any gain is not unity or any channel is muted.
    bool gainsActive() const;

signals:
    void dataChanged();

private:
    struct Controls {
        std::array<float, kMaxLevelChannels> gain{};
        std::array<bool, kMaxLevelChannels> muted{};
        float masterGain = 0.0f;
    };

    void applyGains(uint8_t* samples, uint32_t sampleCount, uint32_t channels, uint32_t bytesPerSample) const;
    float shownLevel(const std::array<float, kMaxLevelChannels> Levels::*level, size_t channel) const;

    mutable std::mutex m_lock;
    Levels m_levels;
    Controls m_controls;
};
