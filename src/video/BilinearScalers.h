#pragma once
// Picture scalers, one per sample layout. A picture that grows or keeps its size is interpolated
// bilinearly, all layouts sharing one 16.16 fixed-point scheme: output unit j sits at j x step,
// step = (source size - 1) x 65536 / (destination size - 1); the top seven bits of a position's
// fraction weigh the neighbour to the right or below, and the last sample of a line or picture
// is its own neighbour, so nothing outside the source is read.
// A picture that shrinks in either direction (an HD picture onto an SD raster) is low-pass
// filtered as it is reduced (FilteredReduction.h), each channel at its own sites (4:2:2 luma per
// pixel, chroma on the even pixels), so that what the destination cannot carry does not fold
// back into it as aliases; nothing outside the source is read either.
// Sizes below 1 write nothing. Band forms write destination lines firstLine .. endLine - 1
// only, each independently of the others, so that several threads may fill disjoint bands of one
// picture.

#include <cstdint>

// One plane of 8-bit samples. When the source has at least twice the destination's lines, or
// `field` is set, only the first field (lines 0, 2, 4 ...) is used, and scaled or reduced as
// a picture of its own. sampleOffset (16 for luma,
// 128 for chroma) cancels out of the result and is accepted for the callers' sake.
void scalePlane8(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight, int destinationWidth,
                 int destinationHeight, int sourcePitch, int destinationPitch, int firstLine, int endLine,
                 int sampleOffset, bool field);

// The interleaved CbCr plane of NV12; widths count Cb/Cr positions. Field mode as scalePlane8.
void scaleChromaPairs8(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight,
                       int destinationWidth, int destinationHeight, int sourcePitch, int destinationPitch,
                       int firstLine, int endLine, bool field);

// 8-bit 4:2:2 (Cb Y0 Cr Y1) in two-pixel groups; widths in pixels.
void scaleUyvyRows(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight,
                   int destinationWidth, int destinationHeight, int sourcePitch, int destinationPitch, int firstLine,
                   int endLine);

// 8-bit 4:2:2 into three 8-bit planes (Y, Cb, Cr) with one sample per pixel, sharing one pitch.
void scaleUyvyToPlanar444(const uint8_t* source, uint8_t* destinationY, uint8_t* destinationCb,
                          uint8_t* destinationCr, int sourceWidth, int sourceHeight, int destinationWidth,
                          int destinationHeight, int sourcePitch, int destinationPitch);

// v210 in pixel pairs; widths in pixels. Only the bits of each written pair change in words that
// two pairs share.
void scaleV210Rows(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight,
                   int destinationWidth, int destinationHeight, int sourcePitch, int destinationPitch, int firstLine,
                   int endLine);

// Three planes of signed 16-bit samples in 10-bit range into v210: the first chroma plane goes to
// the Cr places, the second to the Cb places; results are clamped to 0..1023. Strides in bytes.
void scaleDv100ToV210(const int16_t* luma, const int16_t* chromaR, const int16_t* chromaB, uint8_t* destination,
                      int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight, int lumaStride,
                      int chromaStride, int destinationPitch);
