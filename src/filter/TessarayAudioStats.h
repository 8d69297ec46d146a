#pragma once
// The level store that the interface's audio meters read: per channel (up to 32) the peak and
// RMS of the last buffer measured, the peak held since the last reset, and how many buffers
// were measured. The filter thread writes it and the interface reads it, under its own lock;
// every change is announced with dataChanged().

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
    // Measures an interleaved buffer of 16- or 24-bit samples.
    void update(const uint8_t* samples, uint32_t sampleCount, uint32_t channels, uint32_t bytesPerSample);
    Levels levels() const;

signals:
    void dataChanged();

private:
    mutable std::mutex m_lock;
    Levels m_levels;
};
