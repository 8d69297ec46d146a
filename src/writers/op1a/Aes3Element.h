#pragma once
// Interleaved PCM as an SMPTE 331M AES3 data element (the sound of D-10 content packages):
// a four-byte header, then eight four-byte AES3 subframes per sample, unused channels empty.

#include <cstdint>
#include <vector>

// `samples` holds sampleCount × channels interleaved samples of bitsPerSample (8, 16, 24 or 32)
// bits, least significant byte first. Empty when channels is not 1 to 8, the width is none of
// those or the count does not fit the element's 16-bit sample count.
std::vector<uint8_t> buildAes3Element(const uint8_t* samples, uint32_t channels, uint32_t sampleCount,
                                      uint32_t bitsPerSample);
