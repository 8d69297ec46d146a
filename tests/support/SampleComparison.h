#pragma once
// Two decodes of one picture compared sample by sample, the samples read as the picture's layout
// holds them.

#include <cstdint>
#include <vector>

// How the compared pictures are read: bytes (2vuy), or 10-bit fields of little-endian (v210) or
// big-endian (r210) 32-bit words.
enum class Units { Bytes, V210, R210 };

std::vector<int> unitsOf(Units units, const std::vector<uint8_t>& picture);

struct Comparison {
    int largestDifference = 0;
    double psnr = 0;
};

Comparison compare(Units units, const std::vector<uint8_t>& ours, const std::vector<uint8_t>& theirs);
