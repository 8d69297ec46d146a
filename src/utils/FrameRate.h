#pragma once
// Numbers of the frame-rate codes. Interlaced material carries the field-rate codes 5, 6
// and 7 (50, 59.94, 60) with an interlaced flag; its frame rate is then half the code's.

#include "utils/MediaCodes.h"

// The code whose rate is the frame rate: 5, 6 and 7 become 2, 3 and 4 when interlaced.
TessarayFramerate_t frameRateCodeOfFrames(TessarayFramerate_t rate, bool interlaced);

// Frames per second with the decimal constants 23.98, 29.97 and 59.94; 1 for an unknown code.
double frameRateToFps(TessarayFramerate_t rate, bool interlaced);
// The rate code of a frame rate (field-rate codes when interlaced); 0 for a value that is not a number.
TessarayFramerate_t fpsToFrameRateCode(float fps, bool interlaced);
// 24, 25, 30, 50 or 60; 30 for an unknown code.
int32_t getTimecodeBase(TessarayFramerate_t rate, bool interlaced);
// 0 for an unknown code.
double frameDurationMs(TessarayFramerate_t rate, bool interlaced);

// The rate description of a timecode. The first two log once per process for an unknown
// code and give 0.0 and 30; the third gives 0.0 (23.976 for code 0).
double TessarayFramerateToTimebase(TessarayFramerate_t rate, bool interlaced); // seconds per frame
int32_t TessarayFramerateToTcBase(TessarayFramerate_t rate, bool interlaced);
double TessarayFramerateToFps(TessarayFramerate_t rate, bool interlaced);
