#pragma once
// Exact frame timing of the rate codes: frame k starts k frame periods after frame 0, computed
// from the rational rate (30000/1001 for 29.97), so a paced stream never drifts.

#include "utils/MediaCodes.h"

#include <chrono>
#include <cstdint>

// Frames per second as a ratio; false for an unknown rate code.
bool frameRateRatio(TessarayFramerate_t rate, bool interlaced, int64_t& numerator, int64_t& denominator);

// The start of frame k after frame 0 (nanoseconds, rounded down); 0 for an unknown rate code.
std::chrono::nanoseconds frameStartOffset(TessarayFramerate_t rate, bool interlaced, uint64_t k);
