#pragma once
// Blending of converted canvas pixels (the form getPixels leaves: bytes Cr/blue, Cb/green,
// Y/red and the transparency T, 255 meaning nothing drawn) into frames of each supported
// layout. Canvas pixel (c, r) covers the 2 x 2 block of frame pixels 2c, 2c + 1 on frame rows
// 2r, 2r + 1; a fully transparent canvas pixel leaves its block alone, any other replaces each
// sample s by the canvas value plus T x (s - black level), scaled. Only the blocks of canvas
// pixels inside `rect` change.
//
// `canvas` points at the canvas pixel (rect.left, rect.top); `canvasPitch` is the canvas row
// in bytes and `framePitch` the frame row in bytes. The caller keeps `rect` inside the frame.

#include "filter/TessarayFont.h"

#include <cstdint>

struct CanvasBlend {
    const uint8_t* canvas;
    TextRect rect;
    uint32_t framePitch;
    uint32_t canvasPitch;
};

// 8-bit 4:2:2, bytes Cb, Y0, Cr, Y1 per pixel pair.
void blendCanvasYUV8(uint8_t* frame, const CanvasBlend& blend);
// v210: groups of four little-endian words for six pixels; the top bits of every rewritten
// word are set. Where the processor has the vector level chosen (video/VideoSimd.h), a group
// of three canvas pixels is blended at a time, to the same bytes.
void blendCanvasYUV10(uint8_t* frame, const CanvasBlend& blend);
// One big-endian word a pixel: 2 padding bits (set when rewritten), red, green, blue.
void blendCanvasRGB10(uint8_t* frame, const CanvasBlend& blend);
// Four little-endian 16-bit words a pixel: blue, green, red in their upper 12 bits, and a
// fourth word left alone.
void blendCanvasRGB12(uint8_t* frame, const CanvasBlend& blend);
// Two planes of 4:2:0 with the same pitch: luma bytes, then Cb, Cr pairs one per 2 x 2 block.
void blendCanvasNV12(uint8_t* luma, uint8_t* chroma, const CanvasBlend& blend);

// The blending routine of a pixel-format code (1 YUV8, 2 v210, 3 RGB10, 7 RGB12), or null.
using CanvasBlendRoutine = void (*)(uint8_t*, const CanvasBlend&);
CanvasBlendRoutine canvasBlendRoutine(int32_t pixelFormat);
// True for the formats blended in RGB form (3 and 7).
bool isRgbBlendFormat(int32_t pixelFormat);
// How many canvas columns and rows a frame buffer of `pitch` bytes and `lines` lines holds in
// that format; blending is limited to them.
TextRect canvasAreaOfFrame(int32_t pixelFormat, uint32_t pitch, uint32_t lines);
