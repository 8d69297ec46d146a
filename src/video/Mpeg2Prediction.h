#pragma once
// Motion-compensated prediction of one MPEG-2 macroblock into the current picture.

struct Mpeg2Decoder;
struct Mpeg2SliceState;

// Forms the prediction of the macroblock at (slice.x, slice.y) from its motion type, vectors,
// field selects and direction flags (slice.macroblockType); with both directions the backward
// prediction is averaged into the forward one.
void formPrediction(const Mpeg2Decoder& decoder, const Mpeg2SliceState& slice);
