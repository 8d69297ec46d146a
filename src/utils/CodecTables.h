#pragma once
// Fixed facts about the codecs that the media codes name: DNx compression IDs and frame
// sizes, the CineForm quality of a quality code, nominal bit rates, and the split of
// 10-bit v210 video into an 8-bit picture plus a 2-bit remainder plane.
// Resolution, rate, quality and codec arguments are the media codes' numbers. The AVC-Intra
// parameter sets are in AvcIntraHeader.h.

#include <cstdint>

// Pixel format 1 uses the 8-bit table, 2 the 10-bit table, 3 the RGB rule; others give false.
bool getDNxCompressionId(int& compressionId, int quality, int resolution, int rate, int pixelFormat);
bool getDNx8BitCompressionId(int& compressionId, int quality, int resolution, int rate);
bool getDNx10BitCompressionId(int& compressionId, int quality, int resolution, int rate);
// The first quality of 1000 ... 1026 whose ID is `compressionId`.
bool getDNxQualityForCompressionId(int& quality, int compressionId, int resolution, int rate, int pixelFormat);
// The bytes of every coded frame of `compressionId` at a raster of `width` x `height` (the
// DNxHR IDs size their frames by the raster; 0 for an empty raster); IDs not known give the
// size of 1237.
int getDNxFrameSize(int compressionId, int width, int height);

int getCFHDEncodingQuality(int quality);

// Bits per second, 0 when the quality has no nominal rate.
int64_t getTargetBitrate(int resolution, int rate, int quality, int codec);

// Destination: the 2-bit plane (width x lines / 2 bytes) followed by the 8-bit Cb Y Cr Y
// plane (2 x width bytes a line). Source lines are the YUV10 pitch apart.
void splitV210To8Plus2(const uint8_t* source, uint8_t* destination, int width, int lines);
