#pragma once
// The AVC decoder configuration record (ISO/IEC 14496-15, the 'avcC' atom) that a movie's
// sample description carries for H.264 essence.

#include <cstddef>
#include <cstdint>
#include <vector>

// Builds the record from the stream's parameter sets given as length-prefixed NAL units: the
// profile, compatibility and level of the first sequence parameter set, 4-byte sample lengths,
// every sequence and picture parameter set with its 2-byte length; other units are left out.
// Empty when the data is malformed, holds no sequence parameter set, or a set is too long for
// its 2-byte length.
std::vector<uint8_t> buildAvcConfig(const uint8_t* headers, size_t length);
