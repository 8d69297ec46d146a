#pragma once
// The picture header and slice table of a ProRes picture (SMPTE RDD 36), and the work items
// made from them: one row job per macroblock row, holding one slice job per slice.

#include "prores/PackerSelection.h"

#include <cstdint>

struct ProResPictureContext;

struct DecoderSliceJob {
    const uint8_t* data = nullptr;      // the slice's first byte
    int32_t size = 0;                   // coded bytes available to the slice
    int32_t widthMb = 0;                // 8, 4, 2 or 1
    int32_t lines = 0;                  // output lines of this macroblock row
    ProResOutputKernel packer = nullptr;
    uint8_t* destination = nullptr;     // of the slice's first macroblock (or in the row buffer)
    int32_t pitch = 0;
    void* alpha = nullptr;
    int32_t alphaPitch = 0;
    const ProResPictureContext* picture = nullptr;
    int32_t firstMb = 0;                // macroblock column of the slice's first macroblock
};

struct DecoderRowJob {
    DecoderSliceJob* slices = nullptr;  // the row's first slice job
    int32_t sliceCount = 0;
    int32_t mbWidth = 0;
    uint8_t* destination = nullptr;     // the row's first output line
};

// The slice layout of a picture; all counts 0 when its header is rejected.
struct PictureLayout {
    const ProResPictureContext* source = nullptr;
    int32_t headerSize = 0;
    int32_t mbWidth = 0;
    int32_t mbRows = 0;
    int32_t sliceWidth = 0;             // in macroblocks
    int32_t slicesPerRow = 0;
    int32_t sliceCount = 0;
};

// The big-endian picture size at byte 1 of a picture header.
uint32_t readPictureSize(const uint8_t* pictureHeader);

// Slices of a row of mbWidth macroblocks cut into slices of 2^log2 macroblocks, then slices of
// halving widths for the rest.
int32_t slicesPerRow(int32_t mbWidth, int32_t log2);

// Reads the picture header of `picture` and checks it against the picture's dimensions and
// data: the header and the slice-size table must lie inside the data.
PictureLayout& parsePictureHeader(PictureLayout& layout, const ProResPictureContext& picture);

// Fills mbRows row jobs and sliceCount slice jobs from the slice table. A slice that claims more
// than the data holds is cut to what is there; rows beyond the destination get no lines.
void buildRowJobs(const PictureLayout& layout, DecoderRowJob* rows, DecoderSliceJob* slices);

// Writes the 8-byte picture header the encoder uses; returns 8.
int32_t writePictureHeader(uint8_t* dst, uint32_t pictureSize, uint16_t sliceCount, int32_t log2);
