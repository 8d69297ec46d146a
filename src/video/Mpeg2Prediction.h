#pragma once
// Motion-compensated prediction of one MPEG-2 macroblock into the current picture.

#include <cstdint>

struct Mpeg2Decoder;
struct Mpeg2PixelKernels;
struct Mpeg2SliceState;

// Forms the prediction of the macroblock at (slice.x, slice.y) from its motion type, vectors,
// field selects and direction flags (slice.macroblockType); with both directions the backward
// prediction is averaged into the forward one.
void formPrediction(const Mpeg2Decoder& decoder, const Mpeg2SliceState& slice);

// One block copy from a reference plane: w x h samples at half-sample vector (dx, dy) from
// (x, y) of a plane of planeWidth x planeHeight samples, `stride` bytes a line; written into or,
// with `average`, averaged into dst, by the copy kernel of `kernels`. A vector whose block would
// reach outside the plane is replaced by 0.
void predictBlock(const Mpeg2PixelKernels& kernels, const uint8_t* plane, int stride, int planeWidth, int planeHeight, int x, int y, int dx, int dy,
                  int w, int h, uint8_t* dst, int dstStride, bool average);
