#pragma once
// How far a picture that was read back lies from its reference, over the whole frame.

#include <cstddef>
#include <cstdint>
#include <vector>

// The peak signal-to-noise ratio of two pictures of `size` 8-bit samples; 99 when they are equal.
double bytePsnr(const uint8_t* a, const uint8_t* b, size_t size);

// The largest difference between the 10-bit samples of two v210 pictures of `lines` lines of
// `lineBytes`, in the whole groups of six of a raster `width` pixels wide: ffmpeg's v210 writer
// zeroes a line's padding and its last group where the raster ends inside it, and keeps samples
// within 4 ... 1019.
int largestV210Difference(const uint8_t* ours, const uint8_t* theirs, size_t lineBytes, size_t lines, int width);

// The largest difference between our 8-bit 4:2:2 picture and ffmpeg's 4:2:0 decode of it
// (`planes`: luma, then the two chroma planes), each chroma row serving the two rows it covers.
int largestUyvyDifferenceFrom420(const uint8_t* ours, const uint8_t* planes, int width, int height);

// The largest difference of two pictures of 8-bit samples; 256 when their sizes differ.
int largestByteDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
