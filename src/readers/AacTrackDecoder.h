#pragma once
// Decodes the AAC access units of one movie audio track into interleaved little-endian PCM of
// 16 or 24 bits, the sample size the reader delivers. Each access unit gives the frames it
// decodes to (1024, or 2048 when the track's configuration doubles the rate); audio decoded at
// another frame count per unit than the track's configuration promises is resampled to it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class AacTrackDecoder {
public:
    // `decoderConfig`: the track's decoder-specific configuration ('esds'); bytesPerSample 2 or
    // 3; channels and sbrShift as the track's sample entry gives them. A decoder that cannot be
    // set up (another sample size, a configuration the library refuses) decodes nothing.
    AacTrackDecoder(std::span<const uint8_t> decoderConfig, int32_t bytesPerSample, int32_t channels,
                    int32_t sbrShift);
    ~AacTrackDecoder();
    AacTrackDecoder(const AacTrackDecoder&) = delete;
    AacTrackDecoder& operator=(const AacTrackDecoder&) = delete;

    bool usable() const;
    // Forgets everything decoded so far, for decoding that restarts at another access unit.
    void configure();
    // Decodes one access unit. The PCM of the frames it gave (channels x bytesPerSample bytes
    // each), valid until the next call; empty when nothing came out (a damaged unit, a unit
    // whose channel count is not the track's, or an unusable decoder).
    std::span<const uint8_t> decode(std::span<const uint8_t> accessUnit);

    // Bytes of one sample frame.
    size_t frameBytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
