#pragma once
// The decoder tests compare pictures as 4:2:2 samples in the order Cb Y Cr Y along each line,
// whatever layout held them: our decoders' 2vuy and v210, and the planar pictures FFmpeg writes
// as references.

#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<uint16_t> samplesOf2vuy(const uint8_t* picture, int width, int height, size_t pitch);
std::vector<uint16_t> samplesOfV210(const uint8_t* picture, int width, int height, size_t pitch);

// A planar 4:2:2 picture (Y, then Cb, then Cr planes), 8-bit or 16-bit little-endian samples.
std::vector<uint16_t> samplesOfPlanar422(const std::vector<uint8_t>& planes, int width, int height, bool sixteenBit);

// The largest difference between two sample lists of one size; 65536 when the sizes differ.
int maxSampleDifference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b);
