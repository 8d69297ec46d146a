#pragma once
// Reorders the channels of interleaved audio: output channel j takes input channel map[j],
// or keeps what the destination held there when map[j] is -1.

#include <cstdint>
#include <vector>

class AudioChannelMap {
public:
    AudioChannelMap(int32_t inputChannels, int32_t bytesPerSample);

    bool setMap(const int32_t* entries, int32_t count);
    int32_t inputChannels() const { return m_inputChannels; }
    int32_t bytesPerSample() const { return m_bytesPerSample; }
    int32_t outputChannels() const { return static_cast<int32_t>(m_map.size()); }

    // Reorders `samples` sample frames; false, writing nothing, for null buffers, no samples
    // or an empty map. An entry that names no input channel is treated like -1.
    bool apply(const uint8_t* source, uint8_t* destination, uint32_t samples) const;

private:
    int32_t m_inputChannels;
    int32_t m_bytesPerSample;
    std::vector<int32_t> m_map;
};
