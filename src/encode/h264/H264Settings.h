#pragma once
// The H.264 settings of a recording: libx264's parameter record filled from the recording's
// raster, frame rate and quality preset. The hardware engines read the same record.

#include "encode/TessarayEncoderParams.h"

#include <cstdint>

extern "C" {
#include <x264.h>
}

// The Avid proxy presets (1472 and up): baseline Annex B streams with the parameter sets in
// every key frame and no decoder configuration record.
bool isAvidH264Quality(int32_t quality);

// Fills `settings` for the recording. False, logged, when the raster or the frame rate has no
// H.264 form (a resolution or rate code outside the known ones).
bool buildH264Settings(const TessarayEncoderParams& params, x264_param_t& settings);

// The frame-rate code as a fraction; interlaced 50, 59.94 and 60 give the frame rate of the
// field pairs. Unknown codes give 24000/1001.
void getFrameRateFraction(bool interlaced, int32_t& numerator, int32_t& denominator, TessarayFramerate_t rate);

// The lowest H.264 level (level_idc) whose limits hold a stream of this picture size, frame
// rate, VBV maximum rate and buffer (kbit/s, kbit) and number of reference frames.
int lowestH264Level(int32_t width, int32_t height, double fps, int32_t maxKbps, int32_t bufferKbit, int32_t refs);
