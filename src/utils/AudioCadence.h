#pragma once
// 48 kHz audio samples per video frame. Rates of 1000/1001 repeat a five-frame cadence
// (1602, 1601, 1602, 1601, 1602 at 29.97: 8008 samples every five frames); frame n takes
// entry n mod 5, so frames 0, 5, 10 ... take the first.

#include "utils/MediaCodes.h"

#include <cstdint>

// The samples of one frame; 0 for an unknown rate.
uint32_t getAudioSamplesForFrame(uint64_t frameIndex, TessarayFramerate_t rate, bool interlaced);
// The largest per-frame count of the rate; 0 for an unknown rate.
uint32_t getNominalAudioSamplesPerFrame(TessarayFramerate_t rate, bool interlaced);
// The samples of all frames before `frameIndex`; 0 (and a log line) for an unknown rate.
int64_t getAudioSamplesBeforeFrame(uint64_t frameIndex, TessarayFramerate_t rate, bool interlaced);
