#pragma once
// The ProRes codec's function interface (SMPTE RDD 36 bitstream). The library reads no
// settings, writes no files and keeps no state apart from its handles; everything it needs
// comes through these calls. Results are integer codes (below), never exceptions.

#include "prores/ProResPixelBuffer.h"

#include <cstdint>

// Result codes of decoding (success is the positive frame size).
inline constexpr int32_t kProResNoKernel = -1;          // no output kernel for format and chroma
inline constexpr int32_t kProResBadFrame = -2;          // size field, frame or picture header
inline constexpr int32_t kProResBadDestination = -3;    // destination or decode type does not fit
// The picture was written, but slices of it could not be decoded: their parts are black.
inline constexpr int32_t kProResDamagedSlices = -4;
inline constexpr int32_t kProResBadArgument = -50;      // null argument; out of memory while decoding

// Decode types of decodeProResFrame.
inline constexpr int32_t kProResDecodeFull = 0;          // the whole frame
inline constexpr int32_t kProResDecodeHalfHeight = 1;    // first field, or a progressive frame at half height
inline constexpr int32_t kProResDecodeHalfSize = 2;      // half width and half height

// Called once by each worker thread of a codec object as it starts.
using ProResThreadStartHook = void (*)();

struct ProResDecoderCell;
using ProResDecoderHandle = ProResDecoderCell*;

// Creates a decoder with its worker pool: threadCount below 1 means two workers per usable
// processor; at most 64. Returns null (after reporting why) when the pool cannot be built.
ProResDecoderHandle createProResDecoder(int32_t threadCount, ProResThreadStartHook startHook);

// Decodes one compressed frame of `size` bytes into `destination`. Returns the frame size that
// the frame states (positive) or a negative result code. A non-zero skipAlpha ignores the
// frame's alpha channel. One caller at a time per handle.
int32_t decodeProResFrame(ProResDecoderHandle decoder, const void* frame, int32_t size,
                          const ProResPixelBuffer* destination, int32_t decodeType, uint8_t skipAlpha);

// Stops and joins the workers, frees the decoder and clears *decoder. Null is ignored.
void destroyProResDecoder(ProResDecoderHandle* decoder);

// The capacity an encoded frame of this profile and size may need (maximum) and the size the
// encoder aims at (target). Either pointer may be null. Unknown profiles, sizes below 1 and
// pictures whose frame would not fit a 32-bit size give 0 in both.
void proResFrameSize(uint32_t codec, uint8_t alpha, int32_t width, int32_t height, int32_t* maximum,
                     int32_t* target);

struct ProResEncoderCell;
using ProResEncoderHandle = ProResEncoderCell*;

// Creates an encoder with its worker pool (threadCount as for the decoder). Null, after
// reporting why, when it cannot be built.
ProResEncoderHandle createProResEncoder(int32_t threadCount, ProResThreadStartHook startHook);

// The stream to make: profile "apco", "apcs", "apcn", "apch" or "ap4h" (4:2:2 sources are
// coded 4:2:2 in a "ap4h" stream), interlace mode 0 progressive, 1 top field first, 2 bottom
// field first, and alpha nonzero to code the source's alpha channel (only "ap4h" from a source
// with alpha: 32, "r408", "y408", "v408" as 8-bit alpha, "y416", "b64a", "r4fl" as 16-bit).
// The colour matrix, used to code RGB sources and stated in the frame header, is the one of the
// picture's raster (BT.601 up to 576 lines, BT.709 above), or BT.2020 when wideColour is nonzero.
// With constantRate nonzero every frame has the same size, the profile's target (proResFrameSize,
// plus the alpha addition when alpha is coded): its pictures are coded within it and the rest is
// zero padding. Otherwise a frame takes what its pictures need, up to the maximum.
struct ProResEncodeSettings {
    uint32_t profile = 0;
    int32_t interlaceMode = 0;
    uint8_t alpha = 0;
    uint8_t wideColour = 0;
    uint8_t constantRate = 0;
};

// Encodes the picture in `source` ("2vuy", "v210", "v216", "y408", "r408", "v408", "y416",
// "r4fl", 32, "R10k", "r210", "b64a"; "n302" only for "ap4h") into `output`, whose
// capacity must be at least the profile's maximum frame size (proResFrameSize, with the alpha
// byte of the settings). Returns 0 with
// the frame size in *frameSize (never above that maximum) and, in *alphaOpaque, 1; or
// kProResBadArgument for a null or unusable argument, a source format the profile cannot read,
// too small an output, or a failed allocation. One caller at a time per handle.
int32_t encodeProResFrame(ProResEncoderHandle encoder, const ProResEncodeSettings& settings,
                          const ProResPixelBuffer& source, void* output, int32_t capacity, int32_t* frameSize,
                          uint8_t* alphaOpaque);

// Stops and joins the workers, frees the encoder and clears *encoder. Null is ignored.
void destroyProResEncoder(ProResEncoderHandle* encoder);
