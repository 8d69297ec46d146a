/*
 * Copies interleaved audio frame by frame, picking for each output channel the input channel its
 * map entry names. setMap has to come before apply, which refuses to work with an empty map.
 */
#include "utils/AudioChannelMap.h"

#include <cstring>

AudioChannelMap::AudioChannelMap(int32_t inputChannels, int32_t bytesPerSample)
    : m_inputChannels(inputChannels), m_bytesPerSample(bytesPerSample)
{
}

bool AudioChannelMap::setMap(const int32_t* entries, int32_t count)
{
    // A null pointer or a count of zero or less empties the map.
    m_map.assign(entries, entries + (entries && count > 0 ? count : 0));
    return true;
}

bool AudioChannelMap::apply(const uint8_t* source, uint8_t* destination, uint32_t samples) const
{
    if (!source || !destination || samples == 0 || m_map.empty() || m_bytesPerSample <= 0)
        return false;
    const size_t sampleBytes = static_cast<size_t>(m_bytesPerSample);
    const size_t inputFrame = sampleBytes * static_cast<size_t>(m_inputChannels > 0 ? m_inputChannels : 0);
    for (uint32_t s = 0; s < samples; ++s, source += inputFrame) {
        for (int32_t channel : m_map) {
            if (channel >= 0 && channel < m_inputChannels)
                memcpy(destination, source + sampleBytes * static_cast<size_t>(channel), sampleBytes);
            // Advances for skipped entries too, so their slot keeps its bytes: with 2-byte samples
            // and the map {2, -1}, input bytes 4-5 go to output bytes 0-1 and output bytes 2-3
            // stay.
            destination += sampleBytes;
        }
    }
    return true;
}
