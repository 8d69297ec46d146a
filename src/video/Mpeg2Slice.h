#pragma once
// The per-slice working record of MPEG-2 slice decoding. Each slice job has its own, so that
// several jobs decode slices of one picture at once.

#include "video/Mpeg2BitReader.h"

#include <cstdint>

struct Mpeg2SliceState {
    int32_t address, increment, x, y;
    int32_t dcPredictor[3];
    int32_t vectorPredictor[2][2][2]; // [vector][direction][component]
    int32_t slice_vertical_position_extension, quantiser_scale_code, quantiser_scale;
    int32_t slice_picture_id_enable, slice_picture_id, extraInformationBytes;
    // Coding data of the macroblock being decoded.
    int32_t macroblockType, motionType, vectorCount, fieldFormat, dualPrime;
    int32_t fieldSelect[2][2];  // [vector][direction]
    int32_t vectors[2][2][2];   // [vector][direction][component], in the units used for prediction
    int32_t dualPrimeDifferential[2];
    int32_t codedBlockPattern, dctType;
    // Macroblock rows this state may write, first to end - 1: slice jobs own disjoint rows, so
    // that a damaged stream naming one row in two jobs cannot make them write the same bytes.
    int32_t firstRow, endRow;
    // The quantiser matrices in scan order (intra luma, intra chroma, non-intra luma, non-intra
    // chroma), made at each slice's start, and the same times the quantiser scale, remade for
    // intra or non-intra blocks when the scale differs from the one they were made for
    // (scaledFor, -1 for none).
    uint8_t scanMatrices[4][64];
    int32_t scaledFor[2];
    alignas(32) uint16_t scaledMatrices[4][64];
    Mpeg2BitReader* reader;
    const struct Mpeg2PixelKernels* kernels; // chosen at each slice's start
    alignas(64) int16_t blocks[8][64];
};
