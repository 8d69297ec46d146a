#pragma once
// The picture driver of the encoder: lays a picture (a progressive frame or one field) out in
// macroblocks and slices, runs the coding passes on the worker pool with the rate control
// between them, and assembles picture header, slice index table and slices.

#include "prores/ProResEncoderRecords.h"

#include <cstdint>

// Lays the slices out for the picture size and chroma format when either changed: 8-macroblock
// slices, then halving widths for the rest of each row (13 macroblocks: 8, 4, 1).
void layoutSlices(ProResPictureEncoder& picture, int32_t width, int32_t height, int32_t chromaFormat);

// Fills the row jobs of a picture (first pass) and the slices' initial coding state.
void prepareRowJobs(ProResPictureEncoder& picture, const ProResSourcePicture& source,
                    const UnpackerSelection& unpacker, const ProResRateParameters& params);

// Runs the passes (runPass runs every job once) and writes the picture at picture.output.
// pictureSize is the bytes written; alphaOpaque is 1 when no slice carried non-opaque alpha.
// False when the coded picture does not fit picture.outputCapacity (nothing is written past it).
bool codeAndAssemblePicture(ProResPictureEncoder& picture, const ProResRateParameters& params,
                            void (*runPass)(void* context), void* context, uint8_t& alphaOpaque);

// Writes the 8-byte picture header, the slice index table and the slices; false when they do
// not fit the output capacity or a slice has no coded bytes to give.
bool assemblePicture(ProResPictureEncoder& picture);
