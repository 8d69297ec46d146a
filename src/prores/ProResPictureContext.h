#pragma once
// The picture descriptor of one picture (a frame, or one field) being decoded: where its data
// and its destination are, the decoding scale and everything the slice decoder needs. The frame
// driver fills it before the row jobs start; the workers only read it.

#include "prores/AlphaDecoder.h"
#include "prores/InverseTransform.h"

#include <cstdint>

struct PackerSelection;

struct ProResPictureContext {
    const uint8_t* data = nullptr;      // the picture header
    int32_t available = 0;              // bytes from data to the end of the frame
    uint8_t* destination = nullptr;     // first output row of this picture
    int32_t pitch = 0;                  // between its output rows (twice the buffer's for a field)
    int32_t destinationLines = 0;       // output rows the destination holds for this picture
    int32_t width = 0;                  // frame width in pixels, full size
    int32_t height = 0;                 // rows of the frame or field, full size
    int32_t outputWidth = 0;            // width >> hShift
    int32_t hShift = 0;
    int32_t vShift = 0;                 // of this picture (a field is already half height)
    int32_t matrix = 1;                 // colour matrix code: 1 BT.709, 5 or 6 BT.601, 9 BT.2020
    const uint8_t* lumaMatrix = nullptr;
    const uint8_t* chromaMatrix = nullptr;
    int32_t precision = 0;              // bits of the samples the inverse transform delivers
    InverseTransform inverseTransform = nullptr;
    const PackerSelection* packers = nullptr;
    const uint8_t* scan = nullptr;      // reduced scan table
    int32_t scanPositions = 0;          // scan positions decoded per block
    int32_t chromaFormat = 2;
    int32_t blocksPerMb = 8;            // 8 for 4:2:2, 12 for 4:4:4
    bool streamHasAlpha = false;        // slice headers carry a Cr size and alpha data follows
    ProResAlphaDecoder alphaDecoder = nullptr; // null when no alpha plane is decoded
    int32_t alphaChannelType = 0;       // 1 8-bit, 2 16-bit
    int32_t alphaElementBytes = 0;      // bytes of one alpha-plane sample
};
