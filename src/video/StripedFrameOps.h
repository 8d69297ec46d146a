#pragma once
// Raster changes of whole frames, cut into horizontal stripes that run in parallel on the video
// thread pool (StripedWork.h). Stripe i of N covers destination lines i x (H / N) up to
// (i + 1) x (H / N), the last one up to H; every call returns when all its stripes are done.
// 0 stripes runs the kernel once on the calling thread; more than 64 are cut to 64.
// Nothing here allocates frame memory: the caller passes both pictures with their pitches.

#include "video/StripedWork.h"

#include <cstdint>

// Per-format kernels: 0 YUV8 (Cb Y0 Cr Y1 bytes), 1 v210, 3 RGB10 (halving only); 2 and every
// other family have no kernel and write nothing.
using KernelFamily = int32_t;
constexpr KernelFamily kFamilyYuv8 = 0;
constexpr KernelFamily kFamilyV210 = 1;
constexpr KernelFamily kFamilyNone = 2;
constexpr KernelFamily kFamilyRgb10 = 3;

// One stripe of a striped operation (the halver's destination is half the source each way).
struct StripeJob {
    int32_t sourceWidth, sourceHeight, destinationWidth, destinationHeight;
    const uint8_t* source;
    uint8_t* destination;
    int32_t sourcePitch, destinationPitch;
    int32_t firstLine, endLine; // destination lines, the end excluded
    KernelFamily family;
};

// The whole source rectangle bilinearly onto the whole destination (families 0 and 1).
void scaleFrameStriped(const uint8_t* source, uint8_t* destination, int32_t sourceWidth, int32_t sourceHeight,
                       int32_t destinationWidth, int32_t destinationHeight, int32_t sourcePitch,
                       int32_t destinationPitch, KernelFamily family, int32_t stripes);
// The centre destination-sized rectangle of the source at 1:1 (families 0 and 1). v210 lines
// start on the whole 16-byte group nearest below the centre offset and copy the destination
// pitch (never past the end of a source line).
void cropFrameStriped(const uint8_t* source, uint8_t* destination, int32_t sourceWidth, int32_t sourceHeight,
                      int32_t destinationWidth, int32_t destinationHeight, int32_t sourcePitch,
                      int32_t destinationPitch, KernelFamily family, int32_t stripes);
// 2:1 in both directions into (width / 2) x (height / 2), from the even source lines
// (families 0, 1 and 3).
void halveFrameStriped(const uint8_t* source, uint8_t* destination, int32_t sourceWidth, int32_t sourceHeight,
                       int32_t sourcePitch, int32_t destinationPitch, KernelFamily family, int32_t stripes);
// One plane of 8-bit samples in 4 stripes, and one plane of two-byte chroma positions in 2.
void scaleLumaPlaneStriped(const uint8_t* source, uint8_t* destination, int32_t sourceWidth, int32_t sourceHeight,
                           int32_t destinationWidth, int32_t destinationHeight, int32_t sourcePitch,
                           int32_t destinationPitch);
void scaleChromaPlaneStriped(const uint8_t* source, uint8_t* destination, int32_t sourceWidth, int32_t sourceHeight,
                             int32_t destinationWidth, int32_t destinationHeight, int32_t sourcePitch,
                             int32_t destinationPitch);
