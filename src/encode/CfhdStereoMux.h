#pragma once
// Joins the CineForm samples of a left and a right eye into one stereo sample: each sample gets
// a channel count of 2 and its channel number (0 for the first, 1 for the second) before its
// container segment, and the second carries the first one's GUID. A sample whose channel number
// is 1 goes second. Problems are printed to standard output and give 0.

#include <cstddef>
#include <cstdint>

// The stereo sample's length in `out` (at most `capacity` bytes); 0 when the samples lack GUIDs
// or container segments, one is already stereo, or the result does not fit.
size_t muxCfhdStereo(const uint8_t* first, size_t firstSize, const uint8_t* second, size_t secondSize, uint8_t* out,
                     size_t capacity);
