#pragma once
// The sound sample entry of a movie track, read from its raw bytes (from its size field to its
// end): PCM ('twos', 'sowt', 'in24', 'in32', 'lpcm') or AAC ('mp4a'), with the channel count, sample
// size, rate and byte order of the description (versions 0, 1 and 2), the byte order of an
// 'enda' inside 'wave', the discrete label of a mono track's 'chan', and the AAC decoder
// configuration of the 'esds' (in the entry or inside its 'wave').

#include "mp4/MovEntryBytes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct MovAudioEntry {
    uint32_t sampleType = 0;
    bool isAac = false;
    // The rate the description states. For AAC the reader uses the track's media time scale.
    int32_t sampleRate = 0;
    int32_t bitsPerSample = 0;
    bool bigEndian = false;
    int32_t channels = 2;
    // A mono track whose first channel label is a discrete one.
    bool discreteLabel = false;
    // AAC only: the audio object type, 1 when the sampling-frequency index is 6 (24 kHz) or
    // above (each access unit then decodes to 2048 sample frames), and the decoder-specific
    // configuration bytes as the file holds them.
    int32_t aacObjectType = 0;
    int32_t sbrShift = 0;
    std::vector<uint8_t> aacConfig;

    // Bytes of one PCM sample frame (all channels).
    int32_t frameBytes() const { return channels * (bitsPerSample / 8); }
};

// Reads a sound sample entry. Unsupported for another type, floating-point 'lpcm', or an AAC
// channel configuration outside 1 to 7; Damaged (with `problem`) when the description or a
// child atom runs past the entry's end, when a PCM entry states no channels, no whole bytes per
// sample or no rate, or when an AAC entry holds no decoder configuration.
MovEntryVerdict interpretMovAudioEntry(std::span<const uint8_t> entry, MovAudioEntry& out,
                                       std::string* problem = nullptr);
