#pragma once
// The decoder record a card input prepares: where decoded samples go, which channels, in what
// sample width, and how many a channel at most.

#include "sdk/bluefish/BlueHanc.h"

namespace bftest {

inline HancDecodeRecord decodeRecord(void* out, uint32_t mask, uint32_t sampleType = kHancSample24,
                                     uint32_t room = kHancMaxSamples)
{
    HancDecodeRecord record;
    record.audioOutput = out;
    record.channelMask = mask;
    record.sampleType = sampleType;
    record.maxSamplesPerChannel = room;
    return record;
}

} // namespace bftest
