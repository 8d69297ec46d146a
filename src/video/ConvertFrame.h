#pragma once
// Frames from one video standard (resolution code) to another within one pixel format: copy,
// centre crop, 2:1 halve, bilinear scale, letterbox, pillarbox and field-wise scaling, each in
// stripes on the video thread pool (StripedFrameOps.h). A YUV picture scaled between SD and HD
// is re-coded with the colour matrix of the destination raster (YcbcrMatrixChange.h).
// Unsupported combinations leave the destination unchanged and return false.

#include "utils/MediaCodes.h"
#include "video/StripedFrameOps.h"

#include <cstdint>

// aspectMode picks the 4K to UHD or 1080 and the 1080 to SD operation: 1 centre crop, 2 nothing,
// 3 scale the whole frame, 4 crop then halve (1080 to SD: centre cut), 5 letterbox. 1080 to SD
// is offered in YUV8 and v210 (YUV10), the other SD and HD conversions in YUV8 only.
// Equal geometry copies the frame when both pixel formats are the same, and does nothing when
// they differ (the two pitches differ).
bool ConvertFrame(const uint8_t* source, uint8_t* destination, TessarayPixelFormat_t sourceFormat,
                  TessarayPixelFormat_t destinationFormat, TessarayResolution_t sourceResolution,
                  TessarayResolution_t destinationResolution, int32_t aspectMode, int32_t stripes);

// Whether ConvertFrame makes the destination standard from the source standard with these formats
// and aspect mode, asked before any frame arrives (a recording's settings at load).
bool canConvertFrame(TessarayPixelFormat_t sourceFormat, TessarayPixelFormat_t destinationFormat,
                     TessarayResolution_t sourceResolution, TessarayResolution_t destinationResolution,
                     int32_t aspectMode);

// A 4096 x 2160 frame into 1920 x 1080: 34 black lines, the whole frame scaled to 1920 x 1012,
// 34 black lines. One form per pixel layout.
void letterbox4kTo1080Yuv8(const uint8_t* source, uint8_t* destination, int32_t sourcePitch, int32_t destinationPitch,
                           int32_t stripes);
void letterbox4kTo1080V210(const uint8_t* source, uint8_t* destination, int32_t sourcePitch, int32_t destinationPitch,
                           int32_t stripes);

// The centre 3840 columns of a 4096 x 2160 frame halved to 1920 x 1080 (families 0 and 1).
void cropHalve4kTo1080(const uint8_t* source, uint8_t* destination, int32_t sourcePitch, int32_t destinationPitch,
                       KernelFamily family, int32_t stripes);

// One frame of a standard from four of the same standard, each halved into its quadrant with 16
// stripes (top-left, top-right, bottom-left, bottom-right). A null source leaves its quadrant as
// it was; only YUV8 and YUV10 frames of codes up to 16 are composed.
void composeQuadSplit(const uint8_t* topLeft, const uint8_t* topRight, const uint8_t* bottomLeft,
                      const uint8_t* bottomRight, uint8_t* destination, TessarayResolution_t resolution,
                      TessarayPixelFormat_t format);
