#pragma once
// Picture size, scan and line pitch of the media codes. Among the most used functions of
// the system: no state, no allocation, callable from any thread.

#include "utils/MediaCodes.h"

// Width, height and scan of a resolution code; codes outside 0 to 16 give 0x0 progressive.
void getFrameGeometry(int32_t& width, int32_t& height, bool& interlaced, TessarayResolution_t resolution);
// The same for the main codes with the rate deciding the scan of NTSC (progressive at 23.98
// and 24); NTSC progressive is 720x480 here, and codes 9 to 15 give 0x0.
void getFrameGeometryForRate(TessarayFramerate_t rate, int32_t& width, int32_t& height, bool& interlaced,
                             TessarayResolution_t resolution);
// The resolution code of a picture size and scan, or -1.
TessarayResolution_t getResolutionCode(int32_t width, int32_t height, bool interlaced);
// The resolution code of a listed size; for another size the code of the smallest raster that
// holds the picture (1998 x 1080 gives 2K), for decoders that place a picture in a larger raster;
// -1 when no raster holds it.
TessarayResolution_t getHoldingResolutionCode(int32_t width, int32_t height, bool interlaced);
// The scan of a (resolution, rate) pair for callers that have no interlaced flag of their own.
bool isInterlacedFormat(TessarayResolution_t resolution, TessarayFramerate_t rate);

// Bytes a pixel takes in an unpacked host picture (10-bit YUV counts 3); 0 for an unknown code.
int32_t getBytesPerPixel(TessarayPixelFormat_t format);
// Line pitch in bytes. `unpacked` selects the unpacked 10-bit layout (3 bytes a pixel) for
// YUV10. An unknown format logs a line and gives the fallback width x 2 (CineForm: 0).
int32_t getPitch(TessarayPixelFormat_t format, int32_t width, bool unpacked = false);
int32_t getPitch(CineFormPixelFormat format, int32_t width);
int32_t getPitch(DeckLinkPixelFormat format, int32_t width);
