#pragma once
// The catalogue of the video formats the system records: one record per (resolution, rate)
// pair a channel may run at, with its picture size, scan and exact timing. The catalogue is
// constant; the encoders build their lookups and quality tables on it.

#include "utils/MediaCodes.h"

#include <span>

struct InputParams {
    TessarayResolution_t resolution;
    TessarayFramerate_t frameRate;
    int32_t width;
    int32_t height;
    bool interlaced;
    int32_t timecodeBase; // whole frames per second used for timecode
    int32_t rateNumerator; // frames (not fields) per second = numerator / denominator
    int32_t rateDenominator; // 1000 or 1001
    bool fractional; // the denominator is 1001
};

// Every record, in catalogue order (grouped by resolution, rates ascending within a group).
std::span<const InputParams> inputParamsCatalogue();

// Whether the catalogue has the (resolution, rate) pair.
bool hasInputParams(TessarayResolution_t resolution, TessarayFramerate_t rate);
